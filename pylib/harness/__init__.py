"""Runs the planning demo on a private Xvfb and drives it as a user and a window manager would.

The one toolkit of the end-to-end tests (tests/e2e/), the guided tour (scripts/tour.py) and the
soak run (tests/soak/); they find it on PYTHONPATH, which CTest and the scripts set to this
package's parent folder, and import its names from the package itself (`from harness import
DemoSession`). One module per concern:

  layout     the demo's walls and goal cell, read from examples/demo.toml
  view       the top view's geometry: world units to pixels, where the walls appear
  image      screenshots and the colour classes of their pixels
  track      following a ball and telling when it is still
  waiting    polling for a condition with a generous time-out
  xvfb       the private X server
  session    the demo on that server: windows, screenshots, input, closing
  sanitizer  sanitizer reports in the demo's stderr
  gl         the OpenGL renderer a display gives, the demo's threads
  programs   the demo's path from the command line, runs with no X server
  wine       the Windows build under Wine: passes, captures and reports against Linux, the
             prefix kept busy and ended
  capture    a run under gdb held after it wrote a picture, for a screenshot of that pass

Names carry their units: _S seconds, _PX pixels of the 512 x 512 view, _WORLD world units.

Every wait polls for a condition with a generous time-out, because the tests must hold on a
loaded two-core machine. A session always takes its X server and the demo down with it, and on
a failure leaves the last screenshot and the demo's output under the artifacts directory
(E2E_ARTIFACTS, set by CTest to a folder of the build tree).
"""

from .capture import AFTER_CAPTURE, AFTER_PICTURE_KEY, CaptureStop
from .gl import gl_renderer, thread_names
from .image import Image, centre_of, classify
from .layout import GOAL_CELL_WORLD, GOAL_WORLD, WALLS_WORLD
from .programs import binary_from_argv, run_without_x, unused_display
from .sanitizer import SANITIZER_REPORT, check_no_sanitizer_report
from .session import DemoSession, artifacts_dir
from .track import (AROUND_PX, NEAR_PX, STILL_FOR_S, SURROUNDINGS_CHANGE_PX, TRAVEL_S, WOBBLE_PX,
                    Track)
from .view import (BALL_RADIUS_PX, GOAL_CELL_PX, PIXELS_PER_UNIT, SIZE_PX, WALLS_PX, inside,
                   pixel_to_world, world_rect_to_pixel, world_to_pixel)
from .waiting import TIMEOUT_S, wait_until
from .wine import (EMULATED, START_TIMEOUT_S, WINE_TIMEOUT_S, WineSession,
                   check_capture_as_linux, end_shared_wine_server, end_wine_prefix,
                   keep_wine_prefix_busy, report_as_linux, run_through_files,
                   wine_test_arguments)
from .xvfb import Xvfb, stop_process

__all__ = [
    "AFTER_CAPTURE", "AFTER_PICTURE_KEY", "AROUND_PX", "BALL_RADIUS_PX", "EMULATED", "GOAL_CELL_PX", "GOAL_CELL_WORLD", "GOAL_WORLD",
    "NEAR_PX", "PIXELS_PER_UNIT", "SANITIZER_REPORT", "SIZE_PX", "START_TIMEOUT_S", "STILL_FOR_S",
    "SURROUNDINGS_CHANGE_PX", "TIMEOUT_S", "TRAVEL_S", "WALLS_PX", "WALLS_WORLD", "WINE_TIMEOUT_S",
    "WOBBLE_PX", "CaptureStop", "DemoSession", "Image", "Track", "WineSession", "Xvfb",
    "artifacts_dir", "binary_from_argv", "centre_of", "check_capture_as_linux",
    "check_no_sanitizer_report", "classify", "end_shared_wine_server", "end_wine_prefix",
    "gl_renderer", "inside", "keep_wine_prefix_busy", "pixel_to_world", "report_as_linux",
    "run_through_files", "run_without_x",
    "stop_process", "thread_names", "unused_display", "wait_until", "world_rect_to_pixel",
    "wine_test_arguments", "world_to_pixel",
]
