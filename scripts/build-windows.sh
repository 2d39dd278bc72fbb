#!/usr/bin/env bash
# Cross-builds the demo for Windows with MinGW-w64, for both targets unless some are named:
#
#   build-windows.sh [64] [32]
#
#   64: 64-bit Windows, into build-windows/ (or $WINDOWS_BUILD_DIR);
#   32: 32-bit Windows, into build-windows-32/ (or $WINDOWS32_BUILD_DIR), the same layout.
#
# For each target: FLTK 1.3.8 from the source tarball named by FLTK_WINDOWS_SOURCE and
# GoogleTest from Debian's /usr/src/googletest, both built once and kept in that target's
# folder, then the demo (app/planning_demo.exe, statically linked) and its unit-test programs.
# Also prepares the Wine prefix the target's tests run in (wineprefix/ in its folder): a 64-bit
# one, and a 32-bit one made by 32-bit Wine, which runs under qemu's emulation where the kernel
# runs no 32-bit programs (scripts/enable-i386.sh). The Wine tests compare the programs'
# pictures and reports with the Linux build's, in $LINUX_BUILD_DIR or build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

source=${FLTK_WINDOWS_SOURCE:-}
if [ -z "$source" ] || [ ! -f "$source" ]; then
  echo "build-windows.sh: set FLTK_WINDOWS_SOURCE to FLTK 1.3.8's source tarball" \
       "(fltk-1.3.8-source.tar.gz, FLTK's tag release-1.3.8)${source:+; not found: $source}" >&2
  exit 2
fi
source=$(cd "$(dirname "$source")" && pwd)/$(basename "$source")
linux=${LINUX_BUILD_DIR:-$root/build}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(64 32)
for target in "${targets[@]}"; do
  case $target in
    64 | 32) ;;
    *) echo "build-windows.sh: unknown target $target (64 or 32)" >&2; exit 2 ;;
  esac
done

bash "$root/scripts/install-deps.sh" --windows

# Builds a CMake project for the target into $out/NAME/install, unless the stamp there says it
# was built from the same input (the checksum or version given).
build_dependency() {
  local name=$1 stamp=$2 src=$3
  shift 3
  local dir=$out/$name
  if [ "$(cat "$dir/install/.built-from" 2>/dev/null)" = "$stamp" ]; then
    echo "== $name for $label: kept from an earlier build"
    return
  fi
  echo "== $name for $label"
  rm -rf "$dir/build" "$dir/install"
  cmake -S "$src" -B "$dir/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$dir/install" "$@" >"$dir.configure.log" 2>&1 ||
    { tail -40 "$dir.configure.log"; exit 1; }
  cmake --build "$dir/build" -j2 >"$dir.build.log" 2>&1 || { tail -40 "$dir.build.log"; exit 1; }
  cmake --install "$dir/build" >/dev/null
  echo "$stamp" >"$dir/install/.built-from"
}

build_target() {
  local target=$1 wine_arch loader emulated=OFF
  if [ "$target" = 64 ]; then
    out=${WINDOWS_BUILD_DIR:-$root/build-windows}
    toolchain=$root/cmake/mingw-w64-x86_64.cmake
    label="64-bit Windows"
    wine_arch=win64
    loader=/usr/lib/wine/wine64
  else
    out=${WINDOWS32_BUILD_DIR:-$root/build-windows-32}
    toolchain=$root/cmake/mingw-w64-i686.cmake
    label="32-bit Windows"
    wine_arch=win32
    loader=/usr/lib/wine/wine
    bash "$root/scripts/enable-i386.sh"
    if [ "$(head -n 1 /proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null)" = enabled ]; then
      emulated=ON  # the tests take a shorter set (tests/CMakeLists.txt)
    fi
  fi
  mkdir -p "$out"

  # The tests run the programs under Wine in a prefix of the target's own, run by the Wine
  # loader of the target's width (Debian's `wine` would start even 64-bit programs through the
  # 32-bit one). Its first set-up is the slow part, so it is made once and kept.
  # QEMU_RESERVED_VA matters only where 32-bit Wine is emulated. No desktop menu entries are
  # made (winemenubuilder): emulated, that alone takes a minute of each prefix start.
  local prefix=$out/wineprefix
  local wine_env=(QEMU_RESERVED_VA=0xfffe0000 WINEPREFIX="$prefix" WINEARCH=$wine_arch
                  WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=")
  # A stamp marks a prefix whose set-up ran to its end. The set-up runs while the target
  # builds: where 32-bit Wine is emulated it takes several minutes, mostly on one core.
  local prefix_job=""
  if [ ! -f "$prefix/.prepared" ]; then
    echo "== Wine prefix for $label, made while the target builds"
    rm -rf "$prefix"
    # Under emulation Wine says that the configuration is updated long after the command that
    # starts wineboot has ended, or while it stays, and the desktop and device processes it
    # leaves may idle for many minutes. So the log is watched while any process of the prefix
    # lives: once that line is there the set-up is done and every process of the prefix is
    # ended; otherwise the set-up has ended when they all have. Emulated Wine's set-up sometimes
    # smashes its stack and leaves its processes idling for good (qemu's segmentation faults
    # alone are common in set-ups that finish): an attempt whose log says so and then stays
    # the same for three minutes, or that runs for twenty, is ended and made again from
    # scratch, three times at most. It worked when Windows' system folder is there.
    (
      prefix_processes() {  # the processes whose environment names this prefix
        local environ
        for environ in /proc/[0-9]*/environ; do
          if grep -qzx "WINEPREFIX=$prefix" "$environ" 2>/dev/null; then
            basename "$(dirname "$environ")"
          fi
        done
      }
      end_prefix() {
        env "${wine_env[@]}" wineserver -k 2>/dev/null || true
        # Under emulation some of Wine's processes outlive their server, asleep.
        prefix_processes | xargs -r kill -9 2>/dev/null || true
      }
      for attempt in 1 2 3; do
        rm -rf "$prefix"
        env -u DISPLAY "${wine_env[@]}" "$loader" wineboot -i >"$out/wineboot.log" 2>&1 &
        boot=$!
        started=$SECONDS
        quiet_since=$SECONDS
        logged=0
        stuck=""
        until grep -q "has been updated" "$out/wineboot.log"; do
          if ! kill -0 "$boot" 2>/dev/null && [ -z "$(prefix_processes)" ]; then
            break
          fi
          size=$(stat -c %s "$out/wineboot.log" 2>/dev/null || echo 0)
          if [ "$size" != "$logged" ]; then
            logged=$size
            quiet_since=$SECONDS
          fi
          if { grep -q "stack smashing detected" "$out/wineboot.log" &&
               [ $((SECONDS - quiet_since)) -ge 180 ]; } ||
             [ $((SECONDS - started)) -ge 1200 ]; then
            stuck=yes
            break
          fi
          sleep 1
        done
        if [ -n "$stuck" ] || grep -q "has been updated" "$out/wineboot.log"; then
          end_prefix
        fi
        wait "$boot" || true
        env "${wine_env[@]}" wineserver -w || true
        if [ -z "$stuck" ] && [ -f "$prefix/drive_c/windows/system32/kernel32.dll" ]; then
          touch "$prefix/.prepared"
          exit 0
        fi
        echo "build-windows.sh: Wine's set-up of $prefix did not finish (attempt $attempt):" >&2
        tail -5 "$out/wineboot.log" >&2
      done
      echo "build-windows.sh: Wine could not prepare $prefix" >&2
      exit 1
    ) &
    prefix_job=$!
  fi

  local fltk_sum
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

  echo "== the demo for $label"
  local emulator
  emulator=$(IFS=';'; echo "env;${wine_env[*]};$loader")
  cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DWINDOWS_DEPS_PREFIXES="$out/fltk/install;$out/googletest/install" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$emulator" -DWINE_EMULATED=$emulated \
        -DLINUX_PLANNING_DEMO="$linux/app/planning_demo" \
        -DLINUX_LAYOUT_EXPLORER="$linux/explorer/layout_explorer" >/dev/null
  cmake --build "$out" -j2
  if [ -n "$prefix_job" ]; then
    wait "$prefix_job"
    echo "== Wine prefix for $label: ready"
  fi
}

for target in "${targets[@]}"; do
  build_target "$target"
done
