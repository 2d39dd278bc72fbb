#!/usr/bin/env bash
# Builds the demo and runs it. With no display set, it runs on a virtual X display, takes a
# screenshot of the first picture into out/, closes the demo and says where the picture is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh"
demo="$build/app/planning_demo"

if [ -n "${DISPLAY:-}" ]; then
  exec "$demo"
fi

out="$root/out"
mkdir -p "$out"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r -t 30 number <&3
export DISPLAY=":$number"
"$demo" &
demo_pid=$!
trap 'kill $demo_pid $xvfb_pid 2>/dev/null || true' EXIT

window=$(xdotool search --sync --onlyvisible --name "^FK TEST$" | head -n 1)
sleep 1  # the first picture appears within a few frames
import -window "$window" "$out/first-picture.png"
kill "$demo_pid"
echo "No display was set: the demo ran on the virtual display $DISPLAY."
echo "Its first picture is in $out/first-picture.png"
