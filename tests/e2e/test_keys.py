"""The demo reads the keyboard of its own window only, and no key ends it.

There is no window manager, so the keyboard focus follows the pointer: keys typed with the pointer
outside the demo go to the root window, as they would go to a terminal or an editor on a desktop.
"""

import contextlib
import math
import time
import unittest

from Xlib import XK, X
from Xlib.ext import xtest

from harness import (TRAVEL_S, DemoSession, Track, binary_from_argv, wait_until,
                     world_to_pixel)

MOVED = 12.0  # pixels a ball must move on the screen to count as moving
# New pictures to wait for: by then the loop has read every event sent before, and a ball set
# in motion would have run well past MOVED.
SETTLE = 10
# Enter held with the server's auto-repeat: after REPEAT_DELAY_MS it repeats every
# REPEAT_INTERVAL_MS, a release and a press each time. Held for HELD_S and MIN_REPEATS repeats at
# least, and let go once the demo has drawn AFTER_REPEAT pictures since the last repeat, some 50
# ms at 60 a second; a hold that repeated again as it was let go is made again, up to ATTEMPTS
# times.
REPEAT_DELAY_MS, REPEAT_INTERVAL_MS = 500, 150
HELD_S = 2.0
MIN_REPEATS = 6
AFTER_REPEAT = 3
ATTEMPTS = 3


def green(image):
    return image.centroid({"green"})


def heading_for_goal(start):
    """Mode 1 takes the ball from its start at the upper left toward the goal, right and down."""
    return lambda image: (c := green(image)) and c[0] > start[0] + MOVED and c[1] > start[1]


class KeysOfTheDemo(unittest.TestCase):
    @contextlib.contextmanager
    def session(self, name):
        """The demo at its first picture with the focus following the pointer; closing it at the
        end must still give exit code 0."""
        with DemoSession(BINARY, name) as demo:
            start = green(demo.wait_for_first_picture())
            demo.focus_follows_pointer()
            yield demo, start
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)

    def assert_ball_at(self, demo, where, why):
        """The ball's lit side wanders a few pixels as the light turns; a moving ball runs on."""
        c = green(demo.screenshot())
        self.assertIsNotNone(c, "the start ball is not in the picture")
        self.assertLess(math.dist(c, where), MOVED, why)

    def test_keys_typed_elsewhere_are_ignored_and_escape_does_not_end_it(self):
        with self.session("keys-elsewhere") as (demo, start):
            # Enter held and released in another window: the ball stays at rest.
            demo.pointer_outside()
            demo.key_down("Return")
            demo.wait_for_redraws(SETTLE)
            demo.key_up("Return")
            demo.wait_for_redraws(SETTLE)
            self.assert_ball_at(demo, start, "Enter typed outside the demo moved the ball")

            # Escape typed into the demo: the window and its 3D view stay and keep drawing.
            demo.pointer_to(256, 400)
            demo.xdotool("key", "Escape")
            demo.wait_for_redraws(SETTLE)
            self.assertTrue(all(child[4] for child in demo.children()), "the 3D view was hidden")
            self.assert_ball_at(demo, start, "Escape moved the ball")

            # Enter typed into the demo afterwards still starts the seek.
            demo.hold_key_until("Return", heading_for_goal(start), "the ball to head for the goal")

    def test_escape_sent_to_the_3d_view_leaves_it_drawing(self):
        # A synthetic Escape (XSendEvent) to the view's own window, as a tool or another
        # program may send it, whatever the focus: the view stays and keeps drawing.
        with self.session("keys-escape-to-view") as (demo, start):
            view = demo.view_window()
            demo.xdotool("key", "--window", str(view.id), "Escape")
            demo.wait_for_frames()
            self.assertTrue(all(child[4] for child in demo.children()), "the 3D view was hidden")
            self.assert_ball_at(demo, start, "Escape moved the ball")

    def test_enter_released_outside_does_not_stay_held(self):
        with self.session("keys-released-outside") as (demo, start):
            demo.pointer_to(256, 400)

            # Pressed in the demo, released after the pointer (and with it the focus) went away.
            demo.key_down("Return")
            seen = demo.wait_for_picture(heading_for_goal(start), "the ball to head for the goal")
            demo.pointer_outside()
            demo.key_up("Return")

            # Back in the demo, the next press steps the mode again: the map descent turns the ball
            # left or up, where the goal seeking only goes right and down.
            demo.pointer_to(256, 400)
            x, y = green(seen)
            demo.hold_key_until(
                "Return", lambda im: (c := green(im)) and (c[0] < x - MOVED or c[1] < y - MOVED),
                "the ball to descend the distance map")

    def test_shift_held_elsewhere_does_not_turn_the_orbit_into_a_zoom(self):
        with self.session("keys-shift-elsewhere") as (demo, start):
            demo.pointer_outside()
            centre = (256, 256)
            angle0, radius0 = self.polar(start, centre)

            # Shift goes down in another window and stays down while the pointer enters the demo
            # (which then learns of it from the keymap that comes with the focus).
            demo.key_down("shift")
            try:
                # A horizontal right drag orbits about the vertical: the ball turns about the
                # picture's centre at the same distance. A zoom would keep its angle.
                def turned(image):
                    c = green(image)
                    turn = self.polar(c, centre)[0] - angle0 if c else 0.0
                    return abs((turn + math.pi) % (2 * math.pi) - math.pi) > 0.3

                seen = demo.drag_until((3,), (6, 0), turned, "the view to orbit", start=(100, 256))
                demo.release((3,))
            finally:
                demo.key_up("shift")
            self.assertLess(abs(self.polar(green(seen), centre)[1] - radius0), 0.15 * radius0,
                            "the drag zoomed")

    def test_either_shift_key_with_a_right_drag_zooms(self):
        centre = (256, 256)
        for key in ("Shift_L", "Shift_R"):
            with self.subTest(key=key), self.session(f"keys-zoom-{key}") as (demo, start):
                angle0, radius0 = self.polar(start, centre)
                demo.pointer_to(480, 256)
                demo.key_alone(key, True)  # this key only: xdotool would add Shift_L
                try:
                    # Leftward: a zoom moves the camera back, the ball toward the centre on the
                    # same bearing; an orbit would turn it about the centre.
                    def zoomed_out(image):
                        angle, radius = self.polar(green(image), centre)
                        turn = abs((angle - angle0 + math.pi) % (2 * math.pi) - math.pi)
                        return turn < 0.05 and radius < 0.85 * radius0

                    demo.drag_until((3,), (-4, 0), zoomed_out, f"a zoom with {key}",
                                    start=(480, 256))
                    demo.release((3,))
                finally:
                    demo.key_alone(key, False)

    def test_enter_held_with_auto_repeat_steps_the_mode_once(self):
        # Were each repeat a press of its own, a hold with N repeats would step the mode 1 + N
        # times, and with N a multiple of 3 the ball would seek and settle just as after one
        # step. So the repeats sent to the demo are counted, and the key is let go at a count
        # that is not a multiple of 3, where the steps of every repeat would make the ball
        # descend the map or rest. A hold let go at another count than the one chosen tells
        # less, and is made again.
        for attempt in range(1, ATTEMPTS + 1):
            with self.session(f"keys-enter-repeat-{attempt}") as (demo, start):
                repeats = self.hold_enter_repeating(demo)
                if repeats is None:
                    print("\nEnter repeated once more as it was let go: held once more")
                    continue
                # One step: the ball seeks the goal and comes to rest against wall 0, behind
                # it. A second step would take it round the wall, a third would stop it on its
                # way.
                track = Track("green")
                behind_wall = world_to_pixel(7.5, -7)

                def stopped_behind_wall(image):
                    c = track.see(image)
                    return c and math.dist(c, behind_wall) < 10 and track.still()

                demo.wait_for_picture(stopped_behind_wall,
                                      f"the ball to stop behind wall 0 (Enter repeated {repeats} "
                                      "times)", TRAVEL_S)
                return
        self.fail(f"in {ATTEMPTS} holds Enter repeated again each time as it was let go")

    def hold_enter_repeating(self, demo):
        """Holds Enter in the demo, the server repeating it, for at least HELD_S and MIN_REPEATS
        repeats, and lets it go at a count of repeats that is not a multiple of 3, once the demo
        has drawn AFTER_REPEAT pictures since the last repeat: so the pass after the one that
        read it has run too. Returns that count, or None when the key repeated again on its way
        up.

        The window's key events go to every client that asks for them, so the test counts the
        repeats that the demo is sent, and the drawings since each by the X server's reports of
        drawing into the view, which come in one stream with the key events, in the server's
        order.
        """
        demo.key_repeat(REPEAT_DELAY_MS, REPEAT_INTERVAL_MS)
        demo.pointer_to(256, 400)
        enter = demo.x.keysym_to_keycode(XK.string_to_keysym("Return"))
        demo.window.change_attributes(event_mask=X.KeyPressMask | X.KeyReleaseMask)
        presses, pictures = 0, demo.count_pictures()
        last_press = pictures.pictures()

        def count(event, drawn):
            nonlocal presses, last_press
            if event.type == X.KeyPress and event.detail == enter:
                presses, last_press = presses + 1, drawn

        def may_let_go():
            drawn = pictures.pictures(count)
            repeats = presses - 1
            return (repeats >= MIN_REPEATS and repeats % 3 != 0
                    and drawn - last_press >= AFTER_REPEAT and time.monotonic() - down >= HELD_S)

        xtest.fake_input(demo.x, X.KeyPress, enter)
        down = time.monotonic()
        try:
            # The length of the press itself, not a wait for the demo.
            wait_until(may_let_go, f"Enter to repeat {MIN_REPEATS} times or more",
                       interval=0.005)
            chosen = presses - 1
        finally:
            xtest.fake_input(demo.x, X.KeyRelease, enter)
            pictures.pictures(count)  # the repeats sent before the release
        pictures.close()
        demo.window.change_attributes(event_mask=X.NoEventMask)
        demo.x.sync()
        return chosen if presses - 1 == chosen else None

    @staticmethod
    def polar(point, centre):
        dx, dy = point[0] - centre[0], point[1] - centre[1]
        return math.atan2(dy, dx), math.hypot(dx, dy)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
