"""layout_explorer --view on a private Xvfb: the walls where the file puts them and the field
on the floor; edits saved in place and by rename shown by themselves; a bad edit keeping the
picture with the located error on stderr and in the window, and recovery; the race ending each
ball as the headless run does; the close giving exit code 0; the capture and the picture key's
PNG holding what the screen shows, overlay included; and a capture over the layout shown
refused.

usage: test_live_view.py PATH_TO_layout_explorer [unittest args]
"""

import errno
import math
import os
import re
import subprocess
import tempfile
import time
import unittest
from collections import Counter

from harness import (AFTER_PICTURE_KEY, BALL_RADIUS_PX, TIMEOUT_S, TRAVEL_S, CaptureStop,
                     DemoSession, Image, binary_from_argv, unused_display, wait_until,
                     world_to_pixel)

# On the demo's floor (8 cells of 5), so that the top view maps the floor as the demo's does.
HEAD = "start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n"
WALL_AT = {"left": "[[wall]]\ncentre = [-10, 10]\nsize = [10, 5]\n",
           "right": "[[wall]]\ncentre = [10, -10]\nsize = [5, 10]\n"}
CENTRE = {"left": (-10, 10), "right": (10, -10)}
FREE_POINT = (-1.0, -11.0)  # in a free cell, clear of its number and the guide's lines
ERROR_BAND = (4, 480)  # in the band of the file's problem, over the status line at the bottom
# The distance numbers' colours (OverlayPainter), on the light and the dark end of the shading.
NUMBER_DARK, NUMBER_LIGHT = (31, 31, 36), (245, 245, 240)
NOT_TOML = "not TOML ({why}); expected a layout written in TOML"


def error_line(message):
    """A whole line of stderr as a pattern, the TOML parser's column and reason loose."""
    loose = {"{col}": rb"[0-9]+", "{why}": rb"[^\n]+"}
    parts = re.split(r"(\{col\}|\{why\})", message)
    return re.compile(rb"(?m)^" + b"".join(loose.get(p, re.escape(p.encode())) for p in parts)
                      + rb"$")


def font_glyphs():
    """The overlay font's digits, each a list of rows from the bottom up, from the header the
    build made of the font."""
    header = os.path.join(os.path.dirname(BINARY), "live_window", "OverlayGlyphs.h")
    with open(header) as f:
        rows = re.findall(r"\{((?:0x[0-9a-f]{2}, ){11}0x[0-9a-f]{2})\},  // '([0-9])'", f.read())
    return {ch: [int(b, 16) for b in bits.split(", ")] for bits, ch in rows}


def normalised(points):
    """The points moved so that the lowest x and the lowest y are 0."""
    if not points:
        return frozenset()
    x0, y0 = min(x for x, _ in points), min(y for _, y in points)
    return frozenset((x - x0, y - y0) for x, y in points)


class LiveView(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="live_view_")
        self.layout = os.path.join(self.folder, "walls.toml")

    def tearDown(self):
        for name in os.listdir(self.folder):
            os.remove(os.path.join(self.folder, name))
        os.rmdir(self.folder)

    def save_in_place(self, text):
        with open(self.layout, "w") as f:
            f.write(text)

    @staticmethod
    def save_bytes(path, data):
        with open(path, "wb") as f:
            f.write(data)

    def save_by_rename(self, text):
        fresh = self.layout + ".tmp"
        with open(fresh, "w") as f:
            f.write(text)
        os.replace(fresh, self.layout)

    def start(self, view):
        view.wait_for_window("FK TEST - walls.toml")
        view.wait_for_picture(lambda image: image.kind(*world_to_pixel(17.5, 2.5)) != "dark",
                              "the first picture")
        view.focus()

    def test_a_large_floor_shows_its_field_and_a_guide_that_leaves_it_visible(self):
        # 1024 cells on floors of 256 and 154 units, framed as the demo frames its own 40.
        for cell in (0.25, 0.15):
            with self.subTest(cell=cell):
                half = 512 * cell
                self.save_in_place(
                    f"start = [{-0.8 * half}, {-0.8 * half}]\ngoal = [{0.8 * half}, "
                    f"{0.8 * half}]\n[grid]\ncells = 1024\ncell_size = {cell}\n")
                with DemoSession(BINARY, "live-view-large",
                                 args=["--view", self.layout]) as view:
                    view.wait_for_window("FK TEST - walls.toml")

                    def teal(rgb):  # the field's shading, neither the floor nor a guide line
                        return rgb[2] >= rgb[0] + 8

                    def along(image, t):
                        """The patch round the point t of the way from start to goal, set
                        off the followed path's line: the share of it the shading shows in,
                        and its mean brightness."""
                        x, y = world_to_pixel((2 * t - 1) * 16, (2 * t - 1) * 16 + 3)
                        patch = [image.pixel(x + dx, y + dy) for dx in range(-3, 4)
                                 for dy in range(-3, 4)]
                        shown = [p for p in patch if teal(p)]
                        return len(shown) / len(patch), sum(map(sum, shown)) / max(1, len(shown))

                    def shaded(image):
                        return all(along(image, t)[0] > 0.6 for t in (0.1, 0.3, 0.5, 0.7, 0.9))
                    image = view.wait_for_picture(shaded, "the field's shading on the floor")
                    # Lighter toward the goal, and the guide's grey lines on few pixels.
                    self.assertLess(along(image, 0.1)[1], along(image, 0.9)[1])
                    floor = [image.pixel(x, y) for x in range(30, 482, 3)
                             for y in range(30, 482, 3)]
                    grey = [p for p in floor if max(p) - min(p) < 8 and max(p) < 120]
                    self.assertLess(len(grey) / len(floor), 0.1)
                    # The field is the floor's top face: where it shows nothing, the floor's
                    # own lit yellow.
                    view.focus()
                    view.xdotool("key", "d")
                    x, y = world_to_pixel(0.0, 3.0)

                    def bare(image):  # most of the patch, the guide's lines aside
                        patch = [image.kind(x + dx, y + dy) for dx in range(-3, 4)
                                 for dy in range(-3, 4)]
                        return patch.count("yellow") > 0.6 * len(patch)
                    view.wait_for_picture(bare, "the bare floor once the shading is off")
                    view.close()
                    self.assertEqual(view.wait_exit(), 0)

    def test_walls_field_edits_bad_edits_and_close(self):
        self.save_in_place(HEAD + WALL_AT["left"])
        with DemoSession(BINARY, "live-view", args=["--view", self.layout]) as view:
            self.start(view)

            def shows(wall):
                other = "right" if wall == "left" else "left"
                return lambda image: (image.kind(*world_to_pixel(*CENTRE[wall])) == "red"
                                      and image.kind(*world_to_pixel(*CENTRE[other])) != "red")

            view.wait_for_picture(shows("left"), "the wall where the file puts it")
            # The field covers the free floor; D and B take its layers away.
            free = world_to_pixel(*FREE_POINT)
            view.wait_for_picture(lambda image: image.kind(*free) not in ("yellow", "red",
                                                                          "green", "blue"),
                                  "the field's shading on a free cell")
            view.xdotool("key", "d")
            view.wait_for_picture(lambda image: image.kind(*free) == "yellow",
                                  "the bare floor once the shading is off")
            view.xdotool("key", "d")

            # Edits shown by themselves, whichever way the editor saves.
            for save, wall in [(self.save_in_place, "right"), (self.save_by_rename, "left")]:
                with self.subTest(save.__name__):
                    written = time.monotonic()
                    save(HEAD + WALL_AT[wall])
                    view.wait_for_picture(shows(wall), f"the edit ({save.__name__})")
                    print(f"{save.__name__}: shown {time.monotonic() - written:.2f} s after the "
                          "write (screenshots included)")

            # A bad edit, half a file and a deleted file: the picture stays, the located error
            # goes to stderr and along the window's bottom; the fixed file recovers. Where the
            # TOML parser refuses the file, the column it stopped at ({col}) and its reason
            # ({why}) are its own and change with its version: they are matched loosely, the
            # file, the line and the rest of the message exactly.
            bad = [("not TOML", HEAD + "[[wall]]\ncentre = [0, 0\n", ":4:{col}: " + NOT_TOML),
                   ("half a file", HEAD[:20], ":1:{col}: " + NOT_TOML),
                   ("deleted", None, ":1:1: cannot open the layout ("
                    + os.strerror(errno.ENOENT) + "); expected a readable TOML file")]
            for what, text, where in bad:
                with self.subTest(what):
                    if text is None:
                        os.remove(self.layout)
                    else:
                        self.save_in_place(text)
                    line = error_line(self.layout + where)
                    wait_until(lambda: line.search(view.output("stderr")),
                               f"the error line {line.pattern}")
                    view.wait_for_picture(lambda image: image.kind(*ERROR_BAND) == "dark",
                                          "the error along the window's bottom")
                    self.assertTrue(shows("left")(view.screenshot()), "the last good layout")
                    self.save_by_rename(HEAD + WALL_AT["left"])
                    view.wait_for_picture(lambda image: image.kind(*ERROR_BAND) == "grey",
                                          "the error gone once the file is fixed")
            view.check_running()
            view.close()
            self.assertEqual(view.wait_exit(), 0)

    def test_escape_sent_to_the_3d_view_leaves_it_drawing(self):
        # A synthetic Escape (XSendEvent) to the view's own window, whatever the focus.
        self.save_in_place(HEAD + WALL_AT["left"])
        with DemoSession(BINARY, "live-view-escape", args=["--view", self.layout]) as view:
            self.start(view)
            view.xdotool("key", "--window", str(view.view_window().id), "Escape")
            view.wait_for_frames()
            self.assertTrue(all(child[4] for child in view.children()), "the 3D view was hidden")
            view.wait_for_picture(lambda image: image.kind(*world_to_pixel(*CENTRE["left"]))
                                  == "red", "the wall still drawn")
            view.close()
            self.assertEqual(view.wait_exit(), 0)

    def test_no_display_is_said_in_one_line_before_the_report(self):
        self.save_in_place(HEAD + WALL_AT["left"])
        for name, display in [("DISPLAY unset", None), ("no server", unused_display())]:
            with self.subTest(name):
                done = self.run_without_x(["--view", self.layout], display)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stdout, b"", "the report printed before the display")
                self.assertRegex(done.stderr, rb"\A[^\n]*Can't open display[^\n]*\n\Z")

    def test_a_ball_asked_to_face_its_own_point_leaves_stderr_to_the_user(self):
        # Straight along x = 0 the seek ends exactly on the goal, where the kit refuses to turn
        # the ball to face it: the ball keeps its heading, and that is no news to the user.
        self.save_in_place("start = [0, -17.5]\ngoal = [0, 0]\n")
        with DemoSession(BINARY, "live-view-zero-focus", args=["--view", self.layout]) as view:
            self.start(view)
            view.xdotool("key", "r")
            wait_until(lambda: view.output("stdout").count(b"seek:    reached the goal") == 2,
                       "the race's seek at the goal")
            view.wait_for_frames()
            view.close()
            self.assertEqual(view.wait_exit(), 0)
            self.assertEqual(view.output("stderr"), b"")

    def test_a_seek_stuck_on_the_start_and_the_balls_under_their_numbers_stay_visible(self):
        # The wall's face touches the start ball on the goal's side: the race's seek stops at
        # once, where the start ball stands. The start and goal balls stand on cell centres,
        # where the cells' numbers are written.
        self.save_in_place("start = [-17.5, -17.5]\ngoal = [17.5, -17.5]\n"
                           "[[wall]]\ncentre = [-13, -15]\nsize = [5, 10]\n")
        with DemoSession(BINARY, "live-view-balls", args=["--view", self.layout]) as view:
            self.start(view)
            view.xdotool("key", "r")
            wait_until(lambda: view.output("stdout").count(b"seek:    stuck at (-17.50, -17.50)")
                       == 2, "the race's seek stuck at the start")
            view.wait_for_redraws()
            image = view.screenshot()
            for name, (x, z) in [("start", (-17.5, -17.5)), ("goal", (17.5, -17.5))]:
                cx, cy = world_to_pixel(x, z)
                reach = 0.8 * BALL_RADIUS_PX
                disc = [(px, py) for py in range(int(cy - reach), int(cy + reach) + 1)
                        for px in range(int(cx - reach), int(cx + reach) + 1)
                        if math.hypot(px - cx, py - cy) <= reach]
                numbers = [p for p in disc if image.pixel(*p) in (NUMBER_DARK, NUMBER_LIGHT)]
                self.assertEqual(numbers, [], f"a number drawn over the {name} ball")
                if name == "start":
                    # The seek's ball, orange, whole over the green start ball.
                    green = [p for p in disc if image.kind(*p) == "green"]
                    self.assertEqual(green, [], "the stuck seek's ball hidden in the start ball")
            view.close()
            self.assertEqual(view.wait_exit(), 0)

    def capture_after_30(self, name):
        """The --capture picture after 30 passes of the layout, the run ended with exit code 0."""
        picture = os.path.join(self.folder, "view.ppm")
        with DemoSession(BINARY, name,
                         args=["--view", self.layout, "--capture", picture, "--after", "30"]) as view:
            self.assertEqual(view.wait_exit(), 0)
        return Image.read(picture)

    def test_capture_takes_the_views_picture_and_ends_with_exit_code_0(self):
        self.save_in_place(HEAD + WALL_AT["right"])
        image = self.capture_after_30("live-view-capture")
        self.assertEqual(image.kind(*world_to_pixel(*CENTRE["right"])), "red")
        self.assertNotEqual(image.kind(*world_to_pixel(*CENTRE["left"])), "red")

    def test_the_distance_numbers_are_the_fonts_glyphs_pixel_for_pixel(self):
        self.save_in_place(HEAD + WALL_AT["right"])
        image = self.capture_after_30("live-view-numbers")
        glyphs = font_glyphs()

        def drawn(text):  # a bold number's pixels, as (x, up), the first at (0, 0)
            return normalised({(k * 7 + strike + c, r) for k, ch in enumerate(text)
                               for r, row in enumerate(glyphs[ch]) for c in range(6)
                               if row & (0x80 >> c) for strike in (0, 1)})

        # Free cells away from the balls and their steps to the goal (the headless run's map):
        # the goal's neighbour, the middle, the far side.
        for (x, z), number in (((12.5, 17.5), "1"), ((2.5, 2.5), "6"), ((-12.5, 7.5), "8"),
                               ((-2.5, -17.5), "11")):
            cx, cy = world_to_pixel(x, z)
            shown = normalised({(px, -py) for py in range(int(cy) - 14, int(cy) + 15)
                                for px in range(int(cx) - 16, int(cx) + 17)
                                if image.pixel(px, py) in (NUMBER_DARK, NUMBER_LIGHT)})
            self.assertEqual(shown, drawn(number), f"the number at ({x}, {z})")

    def test_capture_holds_the_overlay_as_the_screen_shows_it(self):
        # The same pass on the screen: the program stops once the picture is written (shown by
        # then) for the screenshot. A file already at the path is replaced whole.
        self.save_in_place(HEAD + WALL_AT["right"])
        picture = os.path.join(self.folder, "view.ppm")
        self.save_bytes(picture, b"an older picture")
        gdb_files = self.enterContext(tempfile.TemporaryDirectory())
        with CaptureStop(gdb_files) as stop, DemoSession(
                BINARY, "live-view-capture-same-pass",
                args=["--view", self.layout, "--capture", picture, "--after", "30"],
                prefix=stop.prefix) as view:
            view.wait_for_window("FK TEST - walls.toml")
            stop.wait()
            shown = view.screenshot()
            stop.resume()
            self.assertEqual(view.wait_exit(60), 0)
            self.assertIn(b"exited normally", view.output("stdout"))
            with open(picture, "rb") as f:
                taken = Image(f.read())
            view.check_same_picture(taken, shown)
            # The distance numbers are on from the start, in a dark and a light colour.
            colours = Counter(taken.pixel(x, y) for y in range(taken.height)
                              for x in range(taken.width))
            self.assertGreater(min(colours[NUMBER_DARK], colours[NUMBER_LIGHT]), 100,
                               "the distance numbers in the capture")
        self.assertEqual(sorted(os.listdir(self.folder)), ["view.ppm", "walls.toml"])

    def test_the_picture_keys_png_holds_what_the_screen_shows(self):
        # The program is held once the PNG is written, its pass shown, for the screenshot.
        self.save_in_place(HEAD + WALL_AT["right"])
        gdb_files = self.enterContext(tempfile.TemporaryDirectory())
        with CaptureStop(gdb_files, AFTER_PICTURE_KEY) as stop, DemoSession(
                BINARY, "live-view-picture-key", args=["--view", self.layout],
                prefix=stop.prefix) as view:
            self.start(view)
            view.xdotool("key", "F12")
            stop.wait()
            shown = view.screenshot()
            stop.resume()
            view.check_same_picture(Image.read_png(os.path.join(self.folder, "walls-1.png")),
                                    shown)
            view.close()
            self.assertEqual(view.wait_exit(60), 0)

    def test_capture_over_the_layout_shown_is_refused_before_the_window(self):
        self.save_in_place(HEAD + WALL_AT["left"])
        os.symlink("walls.toml", os.path.join(self.folder, "symbolic.toml"))
        os.link(self.layout, os.path.join(self.folder, "hard.toml"))
        self.save_bytes(os.path.join(self.folder, "other.ppm"), b"P6")
        roundabout = os.path.join("..", os.path.basename(self.folder), ".", "walls.toml")
        # (the layout shown, the capture's path), relative to the layout's folder
        cases = [("walls.toml", "walls.toml"), ("walls.toml", self.layout),
                 ("walls.toml", roundabout), ("walls.toml", "symbolic.toml"),
                 ("symbolic.toml", "walls.toml"), ("walls.toml", "hard.toml")]
        for layout, capture in cases:
            with self.subTest(layout=layout, capture=capture):
                done = self.run_without_x(["--view", layout, "--capture", capture, "--after", "5"])
                self.assertEqual((done.returncode, done.stdout), (2, b""))
                self.assertEqual(done.stderr.decode(),
                                 f"layout_explorer: --capture {capture} is the layout shown "
                                 f"({layout}); write the picture to another file\n")
                with open(self.layout) as f:
                    self.assertEqual(f.read(), HEAD + WALL_AT["left"])
        # Another file is no reason: the program goes on to open its window (no display here).
        done = self.run_without_x(["--view", "walls.toml", "--capture", "other.ppm", "--after",
                                   "5"])
        self.assertNotEqual(done.returncode, 2)
        self.assertNotIn(b"is the layout shown", done.stderr)

    def run_without_x(self, args, display=None):
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        if display is not None:
            env["DISPLAY"] = display
        return subprocess.run([BINARY, *args], cwd=self.folder, env=env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=TIMEOUT_S)

    def test_the_race_ends_each_ball_as_the_headless_run_does(self):
        examples = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "examples")
        with open(os.path.join(examples, "u-trap.toml")) as f:
            self.save_in_place(f.read())
        headless = subprocess.run([BINARY, self.layout], capture_output=True,
                                  timeout=TIMEOUT_S, check=True).stdout.decode()
        ends = [line for line in headless.splitlines()
                if re.match(r"^(seek|descent|follow): ", line)]
        self.assertEqual(len(ends), 3, headless)
        with DemoSession(BINARY, "live-view-race", args=["--view", self.layout]) as view:
            self.start(view)
            printed = view.output("stdout").decode()
            self.assertTrue(printed.startswith(headless.split("Used time")[0]), printed)
            view.xdotool("key", "r")

            def raced():
                lines = view.output("stdout").decode().splitlines()
                # Each end once in the headless run's report, once more as the race ends it.
                return (sorted(lines[-len(ends):]) == sorted(ends)
                        and all(lines.count(end) == 2 for end in ends))

            wait_until(raced, "every ball's end, as the headless run reports it", TRAVEL_S)
            view.close()
            self.assertEqual(view.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
