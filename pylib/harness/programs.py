"""The demo outside a session: its path from the command line, and runs with no X server."""

import os
import subprocess
import sys

from .sanitizer import check_no_sanitizer_report
from .waiting import TIMEOUT_S


def run_without_x(binary, display_value):
    """Runs the demo with DISPLAY unset (None) or set to a display no server holds.

    Returns (exit code, stdout bytes, stderr bytes).
    """
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    if display_value is not None:
        env["DISPLAY"] = display_value
    done = subprocess.run([binary], env=env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=TIMEOUT_S)
    check_no_sanitizer_report(done.stderr)
    return done.returncode, done.stdout, done.stderr


def unused_display():
    """A display name that no X server holds on this machine."""
    n = 1000
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def binary_from_argv():
    """Takes the demo's path from the command line and leaves the rest for unittest."""
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PATH_TO_planning_demo [unittest args]")
    return os.path.abspath(sys.argv.pop(1))
