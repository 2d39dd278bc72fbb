"""Enter steps the start ball from rest to seeking the goal to descending the distance map; the
keypad's Enter is the same key."""

import math
import unittest

from harness import (GOAL_CELL_PX, TRAVEL_S, WALLS_PX, WOBBLE_PX, DemoSession, Track,
                     binary_from_argv, inside, world_to_pixel)


class EnterKey(unittest.TestCase):
    def test_first_press_seeks_the_goal_second_descends_the_map(self):
        # Each run steps once with each Enter key, in either order.
        for first, second in (("Return", "KP_Enter"), ("KP_Enter", "Return")):
            with self.subTest(first=first, second=second):
                self.step_twice(first, second)

    def step_twice(self, first, second):
        with DemoSession(BINARY, f"enter-{first}-{second}") as demo:
            start = demo.wait_for_first_picture().centroid({"green"})
            demo.focus()

            # Mode 1: the ball heads for the goal at the lower right ...
            track = Track("green")

            def heading_for_goal(image):
                c = track.see(image)
                return c and c[0] > start[0] + 15 and c[1] > start[1] + 15

            # Enter is held until the picture shows the effect: a held key steps the mode once.
            demo.hold_key_until(first, heading_for_goal, "the ball to head for the goal")

            # ... runs into wall 0, slides along it and stays pressed against it behind the goal.
            behind_wall = world_to_pixel(7.5, -7)

            def stopped_behind_wall(image):
                c = track.see(image)
                return c and math.dist(c, behind_wall) < 10 and track.still()

            demo.wait_for_picture(stopped_behind_wall, "the ball to stop behind wall 0", TRAVEL_S)
            self.assertLess(max(c[1] for c in track.centres()), WALLS_PX[0][1],
                            "the ball went into wall 0")

            # Mode 2: the ball leaves the wall, goes round the far end of wall 1 and stops in the
            # goal cell.
            track = Track("green")

            def leaving_wall(image):
                c = track.see(image)
                return c and c[1] < behind_wall[1] - 15

            def stopped_in_goal_cell(image):
                c = track.see(image)
                return c and inside(c, GOAL_CELL_PX, 10) and track.still()

            demo.hold_key_until(second, leaving_wall, "the ball to leave the wall")
            demo.wait_for_picture(stopped_in_goal_cell, "the ball to stop in the goal cell",
                                  TRAVEL_S)
            centres = track.centres()
            self.assertGreater(max(c[0] for c in centres), WALLS_PX[1][2],
                               "the ball did not go round wall 1")
            for wall in WALLS_PX:
                self.assertFalse([c for c in centres if inside(c, wall, -WOBBLE_PX)],
                                 "the ball went through a wall")

            demo.close()
            self.assertEqual(demo.wait_exit(), 0)

if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
