"""The Windows build of the demo under Wine, on a private Xvfb.

    test_wine.py PATH_TO_planning_demo.exe PATH_TO_LINUX_planning_demo EMULATOR... [-- unittest args]

EMULATOR is the command that runs a Windows program here (env WINEPREFIX=... wine). The
console output must match the Linux build's byte for byte (Windows line ends allowed, the
measured milliseconds may differ); the window "FK TEST" must appear; a window manager's close
must end the program with exit code 0, also after real input.

Wine 8 shows the OpenGL child window black, so the picture is read from inside the program:
--capture FILE --after N. The capture must match the Linux build's after the same N, and the
captures also show what input did: either Shift key turns a right drag into a zoom, and Enter
held with the keyboard's auto-repeat steps the mode once.
"""

import math
import os
import sys
import tempfile
import time
import unittest

from Xlib import XK, X
from Xlib.ext import xtest

from harness import (GOAL_WORLD, PIXELS_PER_UNIT, SIZE_PX, DemoSession, Image, WineSession,
                     check_capture_as_linux, end_shared_wine_server, wait_until,
                     wine_test_arguments, world_to_pixel)
from test_console import expected_output

CRLF = b"\r\n"
# The captures may differ from the Linux one in at most this share of pixels by more than
# harness.wine.TOLERANCE_LEVELS in any channel.
TOLERANCE_SHARE = 0.005
QUIET_AFTER = 300  # world updates before the picture that is compared with Linux
# Input read back from a picture: two mode steps, a right drag to orbit and wheel notches to back
# the camera away, all before INPUT_AFTER updates, when the descent has long ended.
INPUT_AFTER = 1800
ORBIT_DRAG_PX, ORBIT_STEPS = 80, 10
ORBIT_TURN = -ORBIT_DRAG_PX / 200  # radians the picture turns, at 200 pixels a radian
WHEEL_NOTCHES = 3
CAMERA_HEIGHT = 60
# The descent stops 0.1 inside the goal cell, whose corners are 3.5 from the goal ball; the two
# balls overlap, and each shows the half nearer its own centre, which moves the centroids apart.
NEAR_GOAL_WORLD = 6.0
# Enter held with the server's auto-repeat: after REPEAT_DELAY_MS it repeats every
# REPEAT_INTERVAL_MS, a release and a press each time; held for HELD_S and MIN_REPEATS repeats at
# least, up to ATTEMPTS times.
REPEAT_DELAY_MS, REPEAT_INTERVAL_MS = 500, 150
HELD_S = 2.0
MIN_REPEATS = 6
ATTEMPTS = 3
CAPTURE_TIMEOUT_S = 600  # a capture run, from its window to its end


def wine_session(name, args=()):
    return WineSession(BINARY, EMULATOR, name, args)


def polar(point):
    """Angle and distance of a picture point about the picture's centre."""
    dx, dy = point[0] - SIZE_PX / 2, point[1] - SIZE_PX / 2
    return math.atan2(dy, dx), math.hypot(dx, dy)


class WindowsBuildUnderWine(unittest.TestCase):
    quiet = {}  # world updates -> the Windows build's capture without input

    def setUp(self):
        self.folder = self.enterContext(tempfile.TemporaryDirectory())

    def capture_under_wine(self, name, after, drive=lambda demo: None):
        """Runs the demo under Wine with a capture after `after` updates, lets drive(demo) give
        input once the window is up, and returns the picture; the run must end by itself with
        exit code 0, its console output as the Linux build's."""
        path = os.path.join(self.folder, name + ".ppm")
        with wine_session(name, ["--capture", path, "--after", str(after)]) as demo:
            demo.wait_for_window()
            drive(demo)
            self.assertEqual(demo.wait_exit(CAPTURE_TIMEOUT_S), 0)
            self.assert_console_as_linux(demo.output("stdout"))
            return Image.read(path)

    def assert_console_as_linux(self, out):
        self.assertIn(CRLF, out, "Windows console output ends its lines with CR LF")
        self.assertIsNotNone(expected_output().fullmatch(out.replace(CRLF, b"\n")),
                             "unexpected stdout:\n" + repr(out))

    def quiet_capture(self, after):
        if after not in self.quiet:
            self.quiet[after] = self.capture_under_wine(f"wine-quiet-{after}", after)
        return self.quiet[after]

    def test_console_window_and_close(self):
        with wine_session("wine-console") as demo:
            window = demo.wait_for_window()
            geometry = window.get_geometry()
            self.assertEqual((geometry.width, geometry.height), (SIZE_PX, SIZE_PX))
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)
            self.assert_console_as_linux(demo.output("stdout"))

    def test_keys_drag_and_wheel_show_in_the_picture(self):
        def steps_drag_and_wheel(demo):
            demo.focus()
            # Two mode steps, one with each Enter key, each press held and its release seen
            # by a pass: the ball descends the map.
            for key in ("Return", "KP_Enter"):
                demo.key_down(key)
                demo.wait_for_pass()
                demo.key_up(key)
                demo.wait_for_pass()
            # A right drag read step by step: an orbit of ORBIT_DRAG_PX / 200 radians.
            demo.pointer_to(SIZE_PX // 2, SIZE_PX // 2)
            demo.button_down(3)
            demo.wait_for_pass()
            for step in range(1, ORBIT_STEPS + 1):
                demo.pointer_to(SIZE_PX // 2 + ORBIT_DRAG_PX * step // ORBIT_STEPS, SIZE_PX // 2)
                demo.wait_for_pass()
            demo.button_up(3)
            demo.wait_for_pass()
            for _ in range(WHEEL_NOTCHES):
                demo.click(5)  # a notch toward the user: the camera backs away 5 units
                demo.wait_for_pass()

        image = self.capture_under_wine("wine-input", INPUT_AFTER, steps_drag_and_wheel)
        # The camera looks straight down from 60 units above the floor's centre, so the orbit
        # turns the picture about its centre and the wheel shrinks it about the centre.
        goal = image.centroid({"blue"})
        self.assertIsNotNone(goal, "the goal ball is not in the picture")
        angle0, radius0 = polar(world_to_pixel(*GOAL_WORLD))
        angle, radius = polar(goal)
        turn = (angle - angle0 + math.pi) % (2 * math.pi) - math.pi
        self.assertAlmostEqual(turn, ORBIT_TURN, delta=0.06, msg="the right drag did not orbit")
        self.assertAlmostEqual(radius / radius0, CAMERA_HEIGHT / (CAMERA_HEIGHT + 5 * WHEEL_NOTCHES),
                               delta=0.04, msg="the wheel did not move the camera back")
        # Descending the map ends in the goal cell, beside the goal ball; seeking it would have
        # stopped the ball behind wall 0, 14.5 units away, and rest where it started.
        ball = image.centroid({"green"})
        self.assertIsNotNone(ball, "the start ball is not in the picture")
        self.assertLess(math.dist(ball, goal), NEAR_GOAL_WORLD * radius / radius0 * PIXELS_PER_UNIT,
                        f"the ball is at {ball}, not in the goal cell beside the goal at {goal}")

    def test_capture_matches_the_linux_build(self):
        path = os.path.join(self.folder, "linux.ppm")
        args = ["--capture", path, "--after", str(QUIET_AFTER)]
        with DemoSession(LINUX_BINARY, "wine-linux-reference", args) as demo:
            self.assertEqual(demo.wait_exit(60), 0)
        windows = self.quiet_capture(QUIET_AFTER)
        self.assertEqual((windows.width, windows.height), (SIZE_PX, SIZE_PX))
        check_capture_as_linux(Image.read(path), windows,
                               f"wine capture after {QUIET_AFTER} updates",
                               TOLERANCE_SHARE * SIZE_PX * SIZE_PX)

    def test_either_shift_key_with_a_right_drag_zooms(self):
        before = self.quiet_capture(QUIET_AFTER)
        angle0, radius0 = polar(before.centroid({"green"}))
        for key in ("Shift_L", "Shift_R"):
            with self.subTest(key=key):

                def drag_left(demo):
                    # Leftward, so a zoom moves the camera back and the ball toward the centre;
                    # an orbit would turn the ball about the centre instead. The drag goes on
                    # until the picture is taken or the pointer is at the window's left edge.
                    demo.focus()
                    x = SIZE_PX - 20
                    demo.pointer_to(x, SIZE_PX // 2)
                    demo.key_alone(key, True)
                    demo.button_down(3)
                    demo.wait_for_pass()  # the gesture starts with both held
                    while x > 20 and demo.proc.poll() is None:
                        x -= 4
                        demo.pointer_to(x, SIZE_PX // 2)
                    if demo.proc.poll() is None:
                        demo.button_up(3)
                        demo.key_alone(key, False)

                after = self.capture_under_wine(f"wine-zoom-{key}", QUIET_AFTER, drag_left)
                angle, radius = polar(after.centroid({"green"}))
                turn = abs((angle - angle0 + math.pi) % (2 * math.pi) - math.pi)
                self.assertLess(turn, 0.05, f"the drag with {key} turned the view")
                self.assertLess(radius, 0.95 * radius0, f"the drag with {key} did not zoom out")

    def test_enter_held_with_auto_repeat_steps_once_and_escape_does_nothing(self):
        # Were each repeat a press of its own, a hold with N repeats would step the mode 1 + N
        # times, and with N a multiple of 3 the ball would seek just as after one step. So the
        # repeats sent to the program are counted, and the key is let go at a count that is not
        # a multiple of 3. A hold that repeated again as it was let go tells less, and is made
        # again.
        for attempt in range(1, ATTEMPTS + 1):
            repeats = None

            def hold_enter_then_escape(demo):
                nonlocal repeats
                repeats = self.hold_enter_repeating(demo)
                demo.xdotool("key", "Escape")

            # Mode 1 has pushed the ball against wall 0, behind the goal, well before 900
            # updates; a second step would have taken it round the wall, a third would have
            # stopped it. Had Escape ended the program, there would be no picture.
            image = self.capture_under_wine(f"wine-enter-held-{attempt}", 900,
                                            hold_enter_then_escape)
            if repeats is None:
                print("\nEnter repeated once more as it was let go: held once more",
                      file=sys.stderr)
                continue
            ball = image.centroid({"green"})
            self.assertIsNotNone(ball, "the start ball is not in the picture")
            self.assertLess(math.dist(ball, world_to_pixel(7.5, -7)), 10,
                            f"the ball is at {ball}, not against wall 0 behind the goal (Enter "
                            f"repeated {repeats} times)")
            return
        self.fail(f"in {ATTEMPTS} holds Enter repeated again each time as it was let go")

    @staticmethod
    def hold_enter_repeating(demo):
        """Holds Enter, the X server repeating it, for at least HELD_S and MIN_REPEATS repeats,
        and lets it go at a count of repeats that is not a multiple of 3, once a pass of the
        program has read the last one. Returns that count, or None when the key repeated again
        on its way up.

        The window's key events go to every client that asks for them, so the test counts the
        repeats that the program is sent.
        """
        demo.key_repeat(REPEAT_DELAY_MS, REPEAT_INTERVAL_MS)
        demo.focus()
        enter = demo.x.keysym_to_keycode(XK.string_to_keysym("Return"))
        demo.window.change_attributes(event_mask=X.KeyPressMask)
        presses = 0

        def count(event):
            nonlocal presses
            if event.type == X.KeyPress and event.detail == enter:
                presses += 1

        def may_let_go():
            demo.x.sync()
            while demo.x.pending_events():
                count(demo.x.next_event())
            repeats = presses - 1
            return (repeats >= MIN_REPEATS and repeats % 3 != 0
                    and time.monotonic() - down >= HELD_S)

        xtest.fake_input(demo.x, X.KeyPress, enter)
        demo.x.sync()
        down = time.monotonic()
        try:
            while True:
                # The length of the press itself, not a wait for the program.
                wait_until(may_let_go, f"Enter to repeat {MIN_REPEATS} times or more",
                           interval=0.005)
                chosen = presses - 1
                demo.wait_for_pass(count)
                if presses - 1 == chosen:
                    break
        finally:
            xtest.fake_input(demo.x, X.KeyRelease, enter)
            demo.x.sync()
        demo.wait_for_pass(count)  # the repeats sent before the release
        demo.window.change_attributes(event_mask=X.NoEventMask)
        demo.x.sync()
        return chosen if presses - 1 == chosen else None


def tearDownModule():
    end_shared_wine_server(EMULATOR)


if __name__ == "__main__":
    BINARY, LINUX_BINARY, EMULATOR = wine_test_arguments(
        "PATH_TO_planning_demo.exe PATH_TO_LINUX_planning_demo")
    unittest.main()
