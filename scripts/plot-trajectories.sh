#!/usr/bin/env bash
# Redraws docs/images/trajectories.svg and .png: builds the trajectory tool into build/
# (or $BUILD_DIR), runs both moving modes headless with the demo's own code, converts to PNG.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
images=$root/docs/images

cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j2 --target trajectory_plot
"$build/explorer/trajectory_plot" "$images/trajectories.svg"
# Without the date chunks the PNG only changes when the picture does.
convert "$images/trajectories.svg" -depth 8 -define png:exclude-chunk=date,time \
  "$images/trajectories.png"
