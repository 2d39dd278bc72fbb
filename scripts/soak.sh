#!/usr/bin/env bash
# Opt-in soak run, not part of the tests: builds, then leaves the demo running for ten minutes
# (SOAK_MINUTES=<m> to change) with the ball moving, the light turning and the camera dragged
# now and then, and checks that its resident memory stays flat.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}

bash "$root/scripts/build.sh"
export PYTHONPATH="$root/pylib" PYTHONDONTWRITEBYTECODE=1  # the toolkit that drives the demo
exec /usr/bin/python3 "$root/tests/soak/soak.py" "$build/app/planning_demo"
