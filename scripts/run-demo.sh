#!/usr/bin/env bash
# Builds the demo and runs it. With a display set, it opens the demo's window. With no display
# set, or with any option, it gives the guided tour instead (scripts/tour.py): the demo on a
# virtual X display, taken through its modes and the mouse camera, pictures in out/tour/.
#
#   bash scripts/run-demo.sh           # the demo; the tour when no display is set
#   bash scripts/run-demo.sh --tour    # the tour even with a display
#   bash scripts/run-demo.sh --docs    # the tour, also redrawing the README's pictures
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

tour=false
tour_args=()
for arg in "$@"; do
  tour=true
  [ "$arg" = --tour ] || tour_args+=("$arg")
done

bash "$root/scripts/build.sh"
demo="$build/app/planning_demo"

if [ -n "${DISPLAY:-}" ] && ! $tour; then
  exec "$demo"
fi
# The tour drives the demo with the end-to-end tests' toolkit, pylib/harness/.
export PYTHONPATH="$root/pylib" PYTHONDONTWRITEBYTECODE=1
exec /usr/bin/python3 "$root/scripts/tour.py" --demo "$demo" "${tour_args[@]}"
