"""The window, its first picture, and closing it as a window manager does."""

import unittest

from harness import BALL_RADIUS_PX, SIZE_PX, DemoSession, binary_from_argv, world_to_pixel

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


def grid_lines_along(pixels):
    """Centres of the runs of guide-grid grey (0.3, unlit: 76) among consecutive pixels."""
    centres, run = [], []
    for i, rgb in enumerate(pixels + [(0, 0, 0)]):
        if all(abs(c - 76) <= 3 for c in rgb):
            run.append(i + 0.5)
        elif run:
            centres.append(sum(run) / len(run))
            run = []
    return centres


def ball_box(x, z):
    px, py = world_to_pixel(x, z)
    r = BALL_RADIUS_PX + 2
    return px - r, py - r, px + r, py + r


class Window(unittest.TestCase):
    def test_first_picture_is_the_top_view_of_the_world(self):
        with DemoSession(BINARY, "first-picture") as demo:
            image = demo.wait_for_first_picture()
            x, y, w, h = demo.window_rect()
            self.assertEqual((w, h), (SIZE_PX, SIZE_PX))
            # The 3D view covers the whole client area.
            self.assertEqual(demo.children(), [(0, 0, SIZE_PX, SIZE_PX, True)])
            # The background is mid-grey (0.5, 0.5, 0.5), unlit.
            for corner in [(2, 2), (SIZE_PX - 3, 2), (2, SIZE_PX - 3), (SIZE_PX - 3, SIZE_PX - 3)]:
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

    def test_guide_grid_lines_lie_every_five_units_on_the_floor(self):
        # Across the floor, lines at x (and z) = -20, -15, ..., 20; those further out lie
        # beyond the view. Seen on the floor at all, they lie above its top face.
        expected = [world_to_pixel(v, 0)[0] for v in range(-20, 21, 5)]
        # A row and a column through the floor that meet no ball and no wall.
        row = int(world_to_pixel(0, 17.5)[1])
        column = int(world_to_pixel(-17.5, 0)[0])
        with DemoSession(BINARY, "guide-grid") as demo:
            image = demo.wait_for_first_picture()
            for name, pixels in [("row", [image.pixel(x, row) for x in range(SIZE_PX)]),
                                 ("column", [image.pixel(column, y) for y in range(SIZE_PX)])]:
                found = grid_lines_along(pixels)
                self.assertEqual(len(found), len(expected), f"grid lines across the {name}: "
                                 f"found at {found}, expected at {expected}")
                for got, want in zip(found, expected):
                    self.assertAlmostEqual(got, want, delta=1.5, msg=f"a grid line in the {name}")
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
