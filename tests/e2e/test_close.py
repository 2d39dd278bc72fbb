"""Closing the window at any moment ends the demo normally.

Whatever the demo is doing when the window manager's close request comes (not yet drawn, a mouse
button held, the ball moving, drawing behind on a loaded machine), the frame loop ends, the
objects of main are destroyed in reverse order and main returns 0. The complete console output
shows that the program went through its normal exit (which flushes it), and the exit code that it
was not killed by a signal; the sanitized build adds that the tear-down is free of memory errors
and leaks.
"""

import math
import os
import signal
import subprocess
import unittest

from harness import DemoSession, binary_from_argv, world_to_pixel

CONSOLE_LINES = 8 + 1 + 1 + 8  # grid, empty line, timing line, distance map
MOVED = 12.0  # pixels a ball must move on the screen to count as moving


def green(image):
    return image.centroid({"green"})


class CloseAtAnyMoment(unittest.TestCase):
    def assert_normal_exit(self, demo):
        self.assertEqual(demo.wait_exit(), 0)
        self.assertEqual(demo.output("stdout").count(b"\n"), CONSOLE_LINES, "stdout was cut short")

    def test_before_the_first_picture(self):
        with DemoSession(BINARY, "close-before-picture") as demo:
            # The window is mapped long before its first picture; stopping the demo as soon as
            # it is and checking the screen makes sure that the request comes before the picture.
            demo.wait_for_window(interval=0.002)
            os.kill(demo.proc.pid, signal.SIGSTOP)
            try:
                floor = world_to_pixel(-2.5, 17.5)
                self.assertNotEqual(demo.screenshot().kind(*floor), "yellow",
                                    "the first picture was already drawn")
                demo.close()
            finally:
                os.kill(demo.proc.pid, signal.SIGCONT)
            self.assert_normal_exit(demo)

    def test_with_mouse_buttons_held(self):
        # Buttons and a drag step that moves the start ball on the screen: orbit, pan, zoom.
        for name, buttons, step in [("right", (3,), (6, 0)), ("middle", (2,), (0, 6)),
                                    ("left-and-right", (1, 3), (0, 20))]:
            with self.subTest(name), DemoSession(BINARY, "close-held-" + name) as demo:
                before = green(demo.wait_for_first_picture())

                def view_moved(image):
                    c = green(image)
                    return c is not None and abs(c[0] - before[0]) + abs(c[1] - before[1]) > MOVED

                demo.drag_until(buttons, step, view_moved, f"the {name} drag to move the view",
                                start=(256, 64))
                demo.close()  # the buttons are still down
                self.assert_normal_exit(demo)

    def test_while_the_ball_moves(self):
        for mode in (1, 2):
            with self.subTest(mode=mode), DemoSession(BINARY, f"close-moving-{mode}") as demo:
                self.close_while_moving(demo, mode)

    def test_while_drawing_falls_behind(self):
        # The demo and three busy loops (ended by the test, by a 120 s timeout at the latest)
        # share one processor: about a third of the passes are then too late to be drawn and
        # are skipped (measured, see docs/reliability.md).
        cpu = max(os.sched_getaffinity(0))
        pin = ["taskset", "-c", str(cpu)]
        busy = [subprocess.Popen([*pin, "timeout", "120", "sh", "-c", "while :; do :; done"])
                for _ in range(3)]
        try:
            with DemoSession(BINARY, "close-loaded", prefix=pin) as demo:
                self.close_while_moving(demo, 1)
        finally:
            for p in busy:
                p.terminate()
            for p in busy:
                p.wait()

    def close_while_moving(self, demo, mode):
        """Starts the ball in the given mode, then closes the window while it moves."""
        start = green(demo.wait_for_first_picture())
        demo.focus()
        # Mode 1 heads for the goal, to the lower right.
        seen = demo.hold_key_until(
            "Return", lambda im: (c := green(im)) and c[0] > start[0] + MOVED,
            "the ball to head for the goal")
        if mode == 2:
            # Mode 1 moves the ball only right and down; the distance map turns it left (or up,
            # had it slid along wall 0 past x = 5).
            x, y = green(seen)
            seen = demo.hold_key_until(
                "Return", lambda im: (c := green(im)) and (c[0] < x - MOVED or c[1] < y - MOVED),
                "the ball to descend the distance map")
        # Still moving: the next picture shows the ball somewhere else.
        last = green(seen)
        demo.wait_for_picture(lambda im: (c := green(im)) and math.dist(c, last) > 3,
                              "the ball to move on")
        demo.close()
        self.assert_normal_exit(demo)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
