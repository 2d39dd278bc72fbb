#!/usr/bin/env bash
# Builds the packages into out/packages/ (or $PACKAGE_DIR) and lists them:
#
#   package.sh [64] [32]
#
# the Debian package of the Linux build (build/ or $BUILD_DIR) and, with FLTK_WINDOWS_SOURCE set
# to FLTK 1.3.8's source tarball, a zip for each Windows target (both unless some are named),
# built by scripts/build-windows.sh into its folders.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
packages=${PACKAGE_DIR:-$root/out/packages}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(64 32)

made=()
# Runs cpack in a build tree with one generator and moves what it made to $packages.
package() {
  local tree=$1 generator=$2 staging=$1/packages
  rm -rf "$staging"
  if ! (cd "$tree" && cpack -G "$generator" -B "$staging") >"$tree/cpack.log" 2>&1; then
    tail -40 "$tree/cpack.log"
    exit 1
  fi
  local file
  for file in "$staging"/*.deb "$staging"/*.zip; do
    [ -f "$file" ] || continue
    mv -f "$file" "$packages/"
    made+=("$packages/$(basename "$file")")
  done
  rm -rf "$staging"
}

mkdir -p "$packages"
echo "== the Linux build"
# A package holds the normal build, never a sanitized one.
BUILD_DIR="$build" bash "$root/scripts/build.sh" -DDEMO_SANITIZE=OFF
package "$build" DEB

if [ -n "${FLTK_WINDOWS_SOURCE:-}" ]; then
  LINUX_BUILD_DIR="$build" bash "$root/scripts/build-windows.sh" "${targets[@]}"
  for target in "${targets[@]}"; do
    if [ "$target" = 64 ]; then
      package "${WINDOWS_BUILD_DIR:-$root/build-windows}" ZIP
    else
      package "${WINDOWS32_BUILD_DIR:-$root/build-windows-32}" ZIP
    fi
  done
else
  echo "== Windows zips SKIPPED: FLTK_WINDOWS_SOURCE is not set (set it to FLTK 1.3.8's" \
       "source tarball, fltk-1.3.8-source.tar.gz, to make them)"
fi

echo "== packages in $packages"
ls -l "${made[@]}"
