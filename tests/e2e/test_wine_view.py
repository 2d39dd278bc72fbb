"""layout_explorer --view, the Windows build, under Wine on a private Xvfb.

    test_wine_view.py layout_explorer.exe LINUX_layout_explorer EMULATOR... [-- unittest args]

Wine shows the view black, so what the window does is read from what the program writes: its
capture (--capture FILE --after N), its console and the layout file. The capture of the demo's
layout, field and distance numbers shown, is the Linux build's pixel for pixel; a save in place
and a save through a rename over the file are each read again and planned; and a wall dragged
with the left button, pass by pass, then Ctrl+S, is where the file says once read back.
"""

import os
import subprocess
import sys
import tempfile
import time
import tomllib
import unittest
from collections import Counter

from harness import (START_TIMEOUT_S, TIMEOUT_S, DemoSession, Image, WineSession,
                     check_capture_as_linux, end_shared_wine_server, wait_until,
                     wine_test_arguments, world_to_pixel)

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples")
CRLF = b"\r\n"
# The demo's layout after CAPTURE_AFTER passes, with no input: the field and its numbers, the
# light where it always is then.
CAPTURE_AFTER = 30
# The distance numbers' colours (OverlayPainter), on the light and the dark end of the shading.
NUMBER_DARK, NUMBER_LIGHT = (31, 31, 36), (245, 245, 240)
# Beside the numbers, in the demo's layout: a cell one step from the goal and one fourteen away.
NEAR_GOAL_WORLD, FAR_WORLD = (4.3, 9.3), (4.3, -15.7)
# On the demo's floor (8 cells of 5), so that the top view maps the floor as the demo's does.
HEAD = "start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n"
WALL_AT = {"left": "[[wall]]\ncentre = [-10, 10]\nsize = [10, 5]\n",
           "right": "[[wall]]\ncentre = [10, -10]\nsize = [5, 10]\n"}
# The drag, along x on the wall's top face, in pointer steps each read by a pass.
MOVE_WORLD = 20.0
DRAG_STEPS = 10
# The top face lies 2.5 above the floor, nearer the camera 60 above it: a unit of it covers
# 60 / 57.5 of the floor's pixels.
TOP_FACE_SCALE = 60 / 57.5


def wine_session(name, args):
    return WineSession(BINARY, EMULATOR, name, args)


def console(out):
    """The program's console output with Unix line ends."""
    return out.replace(CRLF, b"\n")


class LiveViewUnderWine(unittest.TestCase):
    def setUp(self):
        self.folder = self.enterContext(tempfile.TemporaryDirectory())
        self.layout = os.path.join(self.folder, "walls.toml")

    def write(self, path, text):
        with open(path, "w") as f:
            f.write(text)

    def linux_plan(self, path):
        """The occupancy grid that the Linux build's headless run prints for the file."""
        done = subprocess.run([LINUX_BINARY, path], capture_output=True, timeout=TIMEOUT_S)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return done.stdout.split(b"\nUsed time")[0]

    def test_capture_with_field_and_numbers_is_the_linux_builds(self):
        layout = os.path.join(EXAMPLES, "demo.toml")

        def capture_args(name):
            path = os.path.join(self.folder, name + ".ppm")
            return ["--view", layout, "--capture", path, "--after", str(CAPTURE_AFTER)], path

        args, linux_path = capture_args("linux")
        with DemoSession(LINUX_BINARY, "wine-view-linux", args) as view:
            self.assertEqual(view.wait_exit(), 0, view.output("stderr"))
        args, windows_path = capture_args("windows")
        with wine_session("wine-view-capture", args) as view:
            self.assertEqual(view.wait_exit(START_TIMEOUT_S), 0, view.output("stderr"))
        windows = Image.read(windows_path)
        colours = Counter(windows.rgb[k:k + 3] for k in range(0, len(windows.rgb), 3))
        self.assertGreater(min(colours[bytes(NUMBER_DARK)], colours[bytes(NUMBER_LIGHT)]), 100,
                           "the distance numbers in the capture")
        near, far = (sum(windows.pixel(*world_to_pixel(*p))) for p in (NEAR_GOAL_WORLD, FAR_WORLD))
        self.assertGreater(near - far, 150, "the field: paler near the goal")
        check_capture_as_linux(Image.read(linux_path), windows,
                               f"wine view capture after {CAPTURE_AFTER} passes", 0)

    def test_saves_in_place_and_by_rename_are_each_read_again(self):
        self.write(self.layout, HEAD + WALL_AT["left"])
        read_again = f"\n-- {self.layout} read again --\n\n".encode()
        with wine_session("wine-view-watch", ["--view", self.layout]) as view:
            view.wait_for_window("FK TEST - walls.toml")
            wait_until(lambda: b"Used time" in view.output("stdout"), "the first plan")

            def save_in_place(text):
                self.write(self.layout, text)

            def save_by_rename(text):
                new = self.layout + ".new"
                self.write(new, text)
                os.replace(new, self.layout)

            for count, (save, wall) in enumerate([(save_in_place, "right"),
                                                  (save_by_rename, "left")], 1):
                with self.subTest(save.__name__):
                    written = time.monotonic()
                    save(HEAD + WALL_AT[wall])
                    wait_until(lambda: console(view.output("stdout")).count(read_again) >= count,
                               f"the file read again after {save.__name__}", interval=0.01)
                    print(f"\n{save.__name__}: read again on Windows "
                          f"{time.monotonic() - written:.2f} s after the write", file=sys.stderr)
                    plan = self.linux_plan(self.layout)

                    def planned():
                        return plan in console(view.output("stdout")).split(read_again)[count]

                    wait_until(planned, f"the plan of the file saved by {save.__name__}")
            view.check_running()
            view.close()
            self.assertEqual(view.wait_exit(), 0)

    def test_a_wall_dragged_and_saved_is_moved_in_the_file(self):
        first = "# A wall to drag about.\n\n" + HEAD + WALL_AT["left"]
        self.write(self.layout, first)
        with wine_session("wine-view-edit", ["--view", self.layout]) as view:
            view.wait_for_window("FK TEST - walls.toml")
            view.focus()
            per_unit = (world_to_pixel(1, 0)[0] - world_to_pixel(0, 0)[0]) * TOP_FACE_SCALE
            wall = world_to_pixel(-10, 10)
            view.pointer_to(*wall)
            view.wait_for_pass()
            view.button_down(1)
            view.wait_for_pass()
            for step in range(1, DRAG_STEPS + 1):
                view.pointer_to(wall[0] + per_unit * MOVE_WORLD * step / DRAG_STEPS, wall[1])
                view.wait_for_pass()
            view.button_up(1)
            wait_until(lambda: b"-- edited in the window --" in view.output("stdout"),
                       "the drag planned and reported")
            view.xdotool("key", "ctrl+s")
            saved = f"saved {self.layout}".encode()
            wait_until(lambda: saved in view.output("stdout"), "the save")
            self.linux_plan(self.layout)  # the Linux build reads it
            with open(self.layout, "rb") as f:
                [moved] = tomllib.load(f)["wall"]
            self.assertAlmostEqual(moved["centre"][0], -10 + MOVE_WORLD, delta=0.3)
            self.assertAlmostEqual(moved["centre"][1], 10, delta=0.3)
            self.assertEqual(moved["size"], [10, 5])
            with open(self.layout + ".bak") as f:
                self.assertEqual(f.read(), first)
            view.close()
            self.assertEqual(view.wait_exit(), 0)


def tearDownModule():
    end_shared_wine_server(EMULATOR)


if __name__ == "__main__":
    BINARY, LINUX_BINARY, EMULATOR = wine_test_arguments("layout_explorer.exe LINUX_layout_explorer")
    unittest.main()
