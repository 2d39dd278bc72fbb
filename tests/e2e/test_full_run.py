"""One run through everything a user can do: the three motion modes and the mouse gestures.

Built with the sanitizers (the build-asan tree), this run is what proves the demo's own code free
of memory errors, leaks and undefined behaviour from start-up through the frame loop to the
tear-down: the harness fails the test on any sanitizer report in the demo's stderr.
"""

import math
import unittest

from harness import (BALL_RADIUS_PX, GOAL_CELL_PX, SIZE_PX, TRAVEL_S, WALLS_PX, WOBBLE_PX,
                     DemoSession, Track, binary_from_argv, inside, world_to_pixel)

MOVED_PX = 12.0  # the goal ball must move on the screen for a camera gesture to count
# How far from a point its ball's lit side may appear: the ball's outline, which the view shows
# a little larger than its radius on the floor (its centre stands 2 nearer the camera), and more.
REACH_PX = BALL_RADIUS_PX + WOBBLE_PX


class FullRun(unittest.TestCase):
    def test_three_modes_and_every_gesture_then_close(self):
        with DemoSession(BINARY, "full-run") as demo:
            start = demo.wait_for_first_picture().centroid({"green"})
            demo.focus()
            ball = Track("green")

            # Mode 1: the ball heads for the goal, hits wall 0 and slides along it to the right,
            # pushed out of the wall on every pass.
            demo.hold_key_until(
                "Return", lambda im: (c := ball.see(im)) and c[0] > start[0] + 15,
                "the ball to head for the goal (mode 1)")
            near_wall = world_to_pixel(0, -8)[1]
            slid = world_to_pixel(-3, 0)[0]
            demo.wait_for_picture(
                lambda im: (c := ball.see(im)) and c[1] > near_wall and c[0] > slid,
                "the ball to slide along wall 0", TRAVEL_S)

            # Mode 2: the distance map turns the ball away from the wall: back to the left toward
            # its open end or, once the ball has slid past x = 5, up toward the far end of wall 1.
            # Mode 1 only ever moves it to the right along the wall, so either shows the new mode.
            furthest = max(c[0] for c in ball.centres())
            pressed = ball.centres()[-1][1]
            demo.hold_key_until(
                "Return",
                lambda im: (c := ball.see(im)) and (c[0] < furthest - 15 or c[1] < pressed - 15),
                "the ball to turn away from the wall (mode 2)")
            # Round either end, it comes down past wall 0.
            below_wall = world_to_pixel(0, 2.5)[1]
            demo.wait_for_picture(lambda im: (c := ball.see(im)) and c[1] > below_wall,
                                  "the ball to go round a wall's end", TRAVEL_S)
            for wall in WALLS_PX:
                self.assertFalse([c for c in ball.centres() if inside(c, wall, -WOBBLE_PX)],
                                 "the ball went into a wall")

            # Mode 0: it rests where it is. The press comes a few seconds before the descent
            # would end in the goal cell by itself, so the ball must stop well short of that
            # cell, and stay where it stopped while more frames are drawn.
            demo.hold_key_until("Return", lambda im: ball.see(im) and ball.still(),
                                "the ball to come to rest (mode 0)")
            rest = ball.centre
            # Had the press been lost, the descent would have stopped in the goal cell, at most
            # 0.1 inside it; wherever the light stands, the lit side then lies within the ball's
            # outline round that point, so within REACH_PX of the cell.
            self.assertFalse(inside(rest, GOAL_CELL_PX, REACH_PX),
                             f"the ball stopped at {rest}, at the goal cell: it did not rest")
            # Over seconds the lit side's centre circles within the ball as the light turns, so
            # rest is told by the pixels round the ball, which stay the same.
            demo.wait_for_redraws(10)
            demo.wait_for_picture(lambda im: ball.see(im) and ball.surroundings_still(),
                                  "the ball's surroundings to stay the same after more redraws")
            self.assertLess(math.dist(ball.centre, rest), BALL_RADIUS_PX, "the ball moved on")

            # The camera: the goal ball stands still in the world, so where it appears on the
            # screen shows each gesture at work.
            goal = Track("blue")

            def goal_moved(image):
                before = goal.centres()[-1]
                centre = image.centroid({"blue"})
                return centre is not None and math.dist(centre, before) > MOVED_PX

            # Name, buttons, pointer start and step per screenshot: a drag down backs the camera
            # away 0.1 a pixel, so the zoom drag starts high and takes longer steps.
            gestures = [
                ("orbit, right-button drag", (3,), (256, 256), (6, 0)),
                ("pan, middle-button drag", (2,), (256, 256), (0, 6)),
                ("zoom, left and right drag", (1, 3), (256, 64), (0, 20)),
            ]
            for name, buttons, start, step in gestures:
                with self.subTest(name):
                    goal.see(demo.screenshot())
                    try:
                        demo.drag_until(buttons, step, goal_moved, f"the view to {name}", start)
                    finally:
                        demo.release(buttons)
            with self.subTest("zoom, wheel"):
                goal.see(demo.screenshot())
                demo.pointer_to(SIZE_PX // 2, SIZE_PX // 2)
                for _ in range(3):
                    demo.click(5)  # a notch toward the user: the camera backs away
                demo.wait_for_picture(goal_moved, "the view to zoom out by the wheel")

            demo.close()
            self.assertEqual(demo.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
