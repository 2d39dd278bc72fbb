#!/usr/bin/env bash
# Builds everything and runs every test: unit tests and the end-to-end tests on Xvfb, first on
# the normal build in build/ (or $BUILD_DIR), then on a build with AddressSanitizer,
# LeakSanitizer and UndefinedBehaviorSanitizer in build-asan/ (or $ASAN_BUILD_DIR), where any
# sanitizer report fails its test. Both runs always happen; the script fails if either did.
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
exit $status
