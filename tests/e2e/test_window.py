"""The window, its first picture, and closing it as a window manager does."""

import unittest

from harness import PIXELS_PER_UNIT, SIZE, DemoSession, binary_from_argv, world_to_pixel

BALL_RADIUS_PX = 2.0 * PIXELS_PER_UNIT

# What the top view shows at points of the floor plane (world x, z), none of them on a cell
# border, where the guide grid's lines run. Walls are taller than the floor, so the points
# keep a margin of at least 2.5 from every wall edge, where perspective widens the wall top.
EXPECTED = [
    # the floor around and between the walls
    ((-17.5, -17.5), "yellow"), ((17.5, -17.5), "yellow"), ((-17.5, 17.5), "yellow"),
    ((17.5, 17.5), "yellow"), ((-17.5, -2.5), "yellow"), ((-2.5, -7.5), "yellow"),
    ((-2.5, 2.5), "yellow"), ((2.5, 12.5), "yellow"), ((17.5, 2.5), "yellow"),
    ((12.5, -12.5), "yellow"), ((12.5, 17.5), "yellow"),
    # wall 0 along x from -15 to 10 at z -5 to 0; wall 1 along z from -10 to 15 at x 10 to 15
    ((-12.5, -2.5), "red"), ((-2.5, -2.5), "red"), ((7.5, -2.5), "red"),
    ((12.5, -7.5), "red"), ((12.5, 2.5), "red"), ((12.5, 12.5), "red"),
]


def floor_edges():
    """Points just inside and just outside the floor's edges at x, z = +-20 (mid-grey beyond)."""
    for inside, outside in [(19.5, 20.5), (-19.5, -20.5)]:
        for along in (-17.5, 2.5):
            yield (inside, along), "yellow"
            yield (along, inside), "yellow"
            yield (outside, along), "grey"
            yield (along, outside), "grey"


def ball_box(x, z):
    px, py = world_to_pixel(x, z)
    r = BALL_RADIUS_PX + 2
    return px - r, py - r, px + r, py + r


class Window(unittest.TestCase):
    def test_first_picture_is_the_top_view_of_the_world(self):
        with DemoSession(BINARY, "first-picture") as demo:
            image = demo.wait_for_first_picture()
            x, y, w, h = demo.window_rect()
            self.assertEqual((w, h), (SIZE, SIZE))
            # The 3D view covers the whole client area.
            self.assertEqual(demo.children(), [(0, 0, SIZE, SIZE, True)])
            # The background is mid-grey (0.5, 0.5, 0.5), unlit.
            for corner in [(2, 2), (SIZE - 3, 2), (2, SIZE - 3), (SIZE - 3, SIZE - 3)]:
                for channel in image.pixel(*corner):
                    self.assertAlmostEqual(channel, 128, delta=3, msg=f"corner {corner}")
            for (wx, wz), kind in EXPECTED + list(floor_edges()):
                pixel = world_to_pixel(wx, wz)
                self.assertEqual(image.kind(*pixel), kind,
                                 f"world ({wx}, {wz}) at pixel {pixel}: {image.pixel(*pixel)}")

            # Each ball is a lit side of its colour and a dark side; together a disc of radius 2.
            for (wx, wz), colour in [((-12.5, -12.5), "green"), ((7.5, 7.5), "blue")]:
                box = ball_box(wx, wz)
                disc = image.find({colour, "dark"}, box)
                centre = image.centroid({colour, "dark"}, box)
                expected = world_to_pixel(wx, wz)
                self.assertIsNotNone(centre, f"no {colour} ball near {expected}")
                for got, want in zip(centre, expected):
                    self.assertAlmostEqual(got + 0.5, want, delta=3, msg=f"{colour} ball centre")
                area = 3.14159 * BALL_RADIUS_PX**2
                self.assertLess(abs(len(disc) - area), 0.2 * area, f"{colour} ball size")
                self.assertGreater(len(image.find({colour}, box)), 0.5 * area)
                # Nothing else in the picture has this colour.
                self.assertEqual(len(image.find({colour})), len(image.find({colour}, box)))

            demo.close()
            self.assertEqual(demo.wait_exit(), 0)

    def test_close_request_ends_the_program_at_once(self):
        with DemoSession(BINARY, "close") as demo:
            demo.wait_for_window()
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)
            # A normal exit flushes the console: grid, empty line, timing line and map are there.
            lines = demo.output("stdout").count(b"\n")
            self.assertEqual(lines, 8 + 1 + 1 + 8, "stdout was cut short")


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
