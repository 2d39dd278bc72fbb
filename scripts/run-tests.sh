#!/usr/bin/env bash
# Builds everything and runs every test: unit tests and the end-to-end tests on Xvfb, first on
# the normal build in build/ (or $BUILD_DIR), then on a build with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or $ASAN_BUILD_DIR), where any
# sanitizer report fails its test. Both runs always happen; the script fails if either did.
# With FLTK_WINDOWS_SOURCE set to FLTK 1.3.8's source tarball, also the Windows builds
# (scripts/build-windows.sh: 64-bit in build-windows/, 32-bit in build-windows-32/) and their
# tests under Wine; otherwise that part is skipped with a line saying so. Where the kernel runs
# no 32-bit programs, 32-bit Wine is emulated and its build takes the short test set
# (tests/CMakeLists.txt). The script ends with how long each part took.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
asan_build=${ASAN_BUILD_DIR:-$root/build-asan}

status=0
timings=()
# Runs one part of the run and notes how long it took and whether it passed.
part() {
  local name=$1 started=$SECONDS outcome=passed
  shift
  "$@" || outcome=FAILED
  timings+=("$(printf '%-44s %4d s  %s' "$name" $((SECONDS - started)) "$outcome")")
  [ "$outcome" = passed ]
}
summary() {
  echo "== Time taken (of CI's 5400 s)"
  printf '   %s\n' "${timings[@]}"
  printf '   %-44s %4d s\n' "all" "$SECONDS"
}
trap summary EXIT
ctest_in() { (cd "$1" && ctest --output-on-failure -j2); }

part "Linux build" env BUILD_DIR="$build" bash "$root/scripts/build.sh" -DDEMO_SANITIZE=OFF ||
  exit 1
part "Linux tests" ctest_in "$build" || status=1

echo "== The same tests, built with the sanitizers"
part "sanitized build" env BUILD_DIR="$asan_build" bash "$root/scripts/build.sh" \
  -DDEMO_SANITIZE=ON || exit 1
part "sanitized tests" ctest_in "$asan_build" || status=1

if [ -n "${FLTK_WINDOWS_SOURCE:-}" ]; then
  echo "== The Windows builds, 64- and 32-bit, tested under Wine"
  windows_build=${WINDOWS_BUILD_DIR:-$root/build-windows}
  windows32_build=${WINDOWS32_BUILD_DIR:-$root/build-windows-32}
  for target in 64 32; do
    dir=$windows_build
    [ $target = 64 ] || dir=$windows32_build
    if part "Windows $target-bit build" env WINDOWS_BUILD_DIR="$windows_build" \
         WINDOWS32_BUILD_DIR="$windows32_build" LINUX_BUILD_DIR="$build" \
         bash "$root/scripts/build-windows.sh" $target; then
      way=""
      if [ $target = 32 ]; then
        if grep -qx 'WINE_EMULATED:BOOL=ON' "$dir/CMakeCache.txt"; then
          way=", emulated: short set"
        else
          way=", native: full set"
        fi
      fi
      echo "== Tests under Wine: $dir$way"
      part "Windows $target-bit tests under Wine$way" ctest_in "$dir" || status=1
    else
      status=1
    fi
  done
else
  echo "== Windows build and tests under Wine SKIPPED: FLTK_WINDOWS_SOURCE is not set" \
       "(set it to FLTK 1.3.8's source tarball, fltk-1.3.8-source.tar.gz, to run them)"
fi
exit $status
