#!/usr/bin/env bash
# Cross-builds the demo for 64-bit Windows with MinGW-w64 into build-windows/ (or
# $WINDOWS_BUILD_DIR): FLTK 1.3.8 from the source tarball named by FLTK_WINDOWS_SOURCE and
# GoogleTest from Debian's /usr/src/googletest, both built once and kept in that folder, then
# the demo (build-windows/app/planning_demo.exe, statically linked) and its unit-test programs.
# Also prepares the Wine prefix the tests run in (build-windows/wineprefix).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${WINDOWS_BUILD_DIR:-$root/build-windows}
toolchain=$root/cmake/mingw-w64-x86_64.cmake

source=${FLTK_WINDOWS_SOURCE:-}
if [ -z "$source" ] || [ ! -f "$source" ]; then
  echo "build-windows.sh: set FLTK_WINDOWS_SOURCE to FLTK 1.3.8's source tarball" \
       "(fltk-1.3.8-source.tar.gz, FLTK's tag release-1.3.8)${source:+; not found: $source}" >&2
  exit 2
fi
source=$(cd "$(dirname "$source")" && pwd)/$(basename "$source")

bash "$root/scripts/install-deps.sh" --windows
mkdir -p "$out"

# Builds a CMake project for Windows into $out/NAME/install, unless the stamp there says it
# was built from the same input (the checksum or version given).
build_dependency() {
  local name=$1 stamp=$2 src=$3
  shift 3
  local dir=$out/$name
  if [ "$(cat "$dir/install/.built-from" 2>/dev/null)" = "$stamp" ]; then
    echo "== $name for Windows: kept from an earlier build"
    return
  fi
  echo "== $name for Windows"
  rm -rf "$dir/build" "$dir/install"
  cmake -S "$src" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$dir/install" "$@" >"$dir.configure.log" 2>&1 ||
    { tail -40 "$dir.configure.log"; exit 1; }
  cmake --build "$dir/build" -j2 >"$dir.build.log" 2>&1 || { tail -40 "$dir.build.log"; exit 1; }
  cmake --install "$dir/build" >/dev/null
  echo "$stamp" >"$dir/install/.built-from"
}

fltk_sum=$(sha256sum "$source" | cut -d' ' -f1)
if [ "$(cat "$out/fltk/install/.built-from" 2>/dev/null)" != "$fltk_sum" ]; then
  rm -rf "$out/fltk/source"
  mkdir -p "$out/fltk/source"
  tar -xzf "$source" -C "$out/fltk/source" --strip-components=1
fi
# Bundled image and zlib code, so nothing of the host's libraries is needed.
build_dependency fltk "$fltk_sum" "$out/fltk/source" \
  -DOPTION_USE_SYSTEM_LIBJPEG=OFF -DOPTION_USE_SYSTEM_LIBPNG=OFF -DOPTION_USE_SYSTEM_ZLIB=OFF \
  -DFLTK_BUILD_TEST=OFF
build_dependency googletest "$(dpkg-query -W -f='${Version}' googletest)" /usr/src/googletest \
  -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON

# The tests run the programs under Wine in a prefix of the build's own; its first set-up is
# the slow part, so it is made once and kept.
prefix=$out/wineprefix
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/system.reg" ]; then
  echo "== Wine prefix"
  env -u DISPLAY wineboot -i >/dev/null 2>&1
  wineserver -w
fi

echo "== the demo for Windows"
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DWINDOWS_DEPS_PREFIXES="$out/fltk/install;$out/googletest/install" \
      "-DCMAKE_CROSSCOMPILING_EMULATOR=env;WINEPREFIX=$prefix;WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=;wine" \
      >/dev/null
cmake --build "$out" -j2
