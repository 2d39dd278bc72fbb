#!/usr/bin/env bash
# Builds everything and runs every test: unit tests and the end-to-end tests on Xvfb, first on
# the normal build in build/ (or $BUILD_DIR), then on a build with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or $ASAN_BUILD_DIR), where any
# sanitizer report fails its test. Both runs always happen; the script fails if either did.
# With FLTK_WINDOWS_SOURCE set to FLTK 1.3.8's source tarball, also the Windows builds
# (scripts/build-windows.sh: 64-bit in build-windows/, 32-bit in build-windows-32/) and their
# tests under Wine; otherwise that part is skipped with a line saying so.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
asan_build=${ASAN_BUILD_DIR:-$root/build-asan}

status=0
BUILD_DIR=$build bash "$root/scripts/build.sh" -DDEMO_SANITIZE=OFF || exit 1
(cd "$build" && ctest --output-on-failure -j2) || status=1

echo "== The same tests, built with the sanitizers"
BUILD_DIR=$asan_build bash "$root/scripts/build.sh" -DDEMO_SANITIZE=ON || exit 1
(cd "$asan_build" && ctest --output-on-failure -j2) || status=1

if [ -n "${FLTK_WINDOWS_SOURCE:-}" ]; then
  echo "== The Windows builds, 64- and 32-bit, tested under Wine"
  windows_build=${WINDOWS_BUILD_DIR:-$root/build-windows}
  windows32_build=${WINDOWS32_BUILD_DIR:-$root/build-windows-32}
  if WINDOWS_BUILD_DIR=$windows_build WINDOWS32_BUILD_DIR=$windows32_build \
     LINUX_DEMO=$build/app/planning_demo bash "$root/scripts/build-windows.sh"; then
    for dir in "$windows_build" "$windows32_build"; do
      echo "== Tests under Wine: $dir"
      (cd "$dir" && ctest --output-on-failure -j2) || status=1
    done
  else
    status=1
  fi
else
  echo "== Windows build and tests under Wine SKIPPED: FLTK_WINDOWS_SOURCE is not set" \
       "(set it to FLTK 1.3.8's source tarball, fltk-1.3.8-source.tar.gz, to run them)"
fi
exit $status
