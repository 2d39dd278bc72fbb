"""The mouse moves the camera: the wheel zooms, a middle drag pans, a right drag orbits, and a
drag with the left and right buttons or with Shift and the right button zooms.

Each gesture is replayed on a model of the camera, and the goal ball must appear where that
model's camera would show it. Every gesture runs in its own demo, so one failure does not hide
another.
"""

import math
import unittest

from harness import DemoSession, binary_from_argv, classify

FOCAL = 256 / math.tan(math.radians(20))  # 40 degree vertical field of view, 512 pixels high
GOAL = (7.5, 0.0, 7.5)  # the goal ball's centre; it is the only blue object
BALL_RADIUS = 2.0
FLOOR_TOP = -0.01
TOLERANCE = 2.0  # pixels between the ball's measured and expected centres
START = (256, 256)  # every gesture starts in the middle of the view

# X buttons: the wheel turned toward the user is button 5, away from the user button 4.
WHEEL_TOWARD, WHEEL_AWAY, LEFT, MIDDLE, RIGHT = 5, 4, 1, 2, 3


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def scale(s, a):
    return tuple(s * p for p in a)


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def rotate(v, axis, angle):
    """v turned right-handedly about the unit vector axis."""
    c, s = math.cos(angle), math.sin(angle)
    return add(add(scale(c, v), scale(s, cross(axis, v))), scale(dot(axis, v) * (1 - c), axis))


class CameraModel:
    """Where the camera should be: the start placement, moved as each gesture prescribes."""

    def __init__(self):
        self.position, self.look_at = (0.0, 60.0, 0.0), (0.0, 0.0, 0.0)
        self.direction, self.up = (0.0, -1.0, 0.0), (0.0, 0.0, -1.0)

    def right(self):
        return cross(self.direction, self.up)

    def wheel(self, notches):
        """Notches toward the user (positive) move the camera 5 units backward each."""
        self.position = add(self.position, scale(-5.0 * notches, self.direction))

    def pan(self, dx, dy):
        """10 pixels per unit; the camera and its look-at point move together."""
        d = add(scale(-dx / 10, self.right()), scale(dy / 10, self.up))
        self.position, self.look_at = add(self.position, d), add(self.look_at, d)

    def zoom(self, dx, dy):
        """10 pixels per unit: down or left moves the camera backward, up or right forward."""
        self.position = add(self.position, scale(-(dy - dx) / 10, self.direction))

    def orbit(self, dx, dy):
        """200 pixels per radian: yaw about the vertical, then pitch about the new right."""
        self._turn((0.0, 1.0, 0.0), -dx / 200)
        self._turn(self.right(), -dy / 200)

    def _turn(self, axis, angle):
        self.position = add(self.look_at, rotate(sub(self.position, self.look_at), axis, angle))
        self.direction, self.up = rotate(self.direction, axis, angle), rotate(self.up, axis, angle)

    def project(self, point):
        """Pixel coordinates (x, y) of a point and its depth along the view."""
        d = sub(point, self.position)
        xc, yc, depth = dot(d, self.right()), dot(d, self.up), dot(d, self.direction)
        return 256 + FOCAL * xc / depth, 256 - FOCAL * yc / depth, depth

    def ray(self, x, y):
        """The direction through the centre of pixel (x, y)."""
        u, v = (x + 0.5 - 256) / FOCAL, (256 - y - 0.5) / FOCAL
        return add(add(self.direction, scale(u, self.right())), scale(v, self.up))


def expected_ball(camera):
    """Centre and area of the goal ball as this camera should show it.

    The ball sinks half into the floor, so a tilted view loses the part of its outline below
    the floor's top face: rays are cast to find the pixels that see the ball above it.
    """
    x, y, depth = camera.project(GOAL)
    reach = FOCAL * BALL_RADIUS / depth + 3
    points = []
    for py in range(int(y - reach), int(y + reach) + 1):
        for px in range(int(x - reach), int(x + reach) + 1):
            d = camera.ray(px, py)
            o = sub(camera.position, GOAL)
            a, b, c = dot(d, d), dot(o, d), dot(o, o) - BALL_RADIUS**2
            disc = b * b - a * c
            if disc < 0:
                continue
            t = (-b - math.sqrt(disc)) / a  # the nearer hit
            if camera.position[1] + t * d[1] >= FLOOR_TOP:
                points.append((px + 0.5, py + 0.5))
    if not points:
        return None
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points),
            len(points))


def is_ball(rgb):
    # The unlit side shows only ambient light, darker than the guide grid's 0.3 grey lines.
    kind = classify(rgb)
    return kind == "blue" or (kind == "dark" and max(rgb) < 57)


def measure_ball(image, radius):
    """Centre (pixel coordinates) and area of the goal ball's disc, or None.

    The lit side alone is lopsided and turns with the light, so the search starts there and
    then recentres a disc window on lit and unlit ball pixels until it settles.
    """
    lit = image.centroid({"blue"}, min_pixels=20)
    if lit is None:
        return None
    cx, cy = lit[0] + 0.5, lit[1] + 0.5
    reach = radius + 4
    for _ in range(20):
        points = [(x + 0.5, y + 0.5)
                  for y in range(max(0, int(cy - reach)), min(image.height, int(cy + reach) + 1))
                  for x in range(max(0, int(cx - reach)), min(image.width, int(cx + reach) + 1))
                  if math.hypot(x + 0.5 - cx, y + 0.5 - cy) <= reach and is_ball(image.pixel(x, y))]
        if not points:
            return None
        nx = sum(p[0] for p in points) / len(points)
        ny = sum(p[1] for p in points) / len(points)
        settled = math.hypot(nx - cx, ny - cy) < 0.05
        cx, cy = nx, ny
        if settled:
            break
    return cx, cy, len(points)


class MouseCamera(unittest.TestCase):
    def ball_report(self, image, camera):
        """None when the goal ball is where the camera model puts it, else what is wrong."""
        ex, ey, area = expected_ball(camera)
        depth = camera.project(GOAL)[2]
        measured = measure_ball(image, FOCAL * BALL_RADIUS / depth)
        if measured is None:
            return f"no goal ball seen; expected at ({ex:.1f}, {ey:.1f})"
        mx, my, n = measured
        if math.hypot(mx - ex, my - ey) > TOLERANCE or abs(n - area) > 0.1 * area:
            return (f"goal ball at ({mx:.1f}, {my:.1f}), {n} pixels; expected at ({ex:.1f}, "
                    f"{ey:.1f}), {area} pixels")
        return None

    def expect_ball(self, demo, camera, what):
        """Waits until the picture shows the goal ball where the camera model puts it."""
        report = None

        def placed(image):
            nonlocal report
            report = self.ball_report(image, camera)
            return report is None

        try:
            demo.wait_for_picture(placed, what)
            return
        except AssertionError as e:
            message = f"{e}: {report}"
        self.fail(message)

    def drag(self, demo, camera, buttons, steps, move, keys=()):
        """Drags with the buttons (and the keys held) through the steps, checking the picture
        after each one."""
        demo.pointer_to(*START)
        if keys:
            demo.focus()
        for key in keys:
            demo.key_down(key)
        for button in buttons:
            demo.button_down(button)
        demo.wait_for_redraws()  # the gesture has started: the next motion is a drag step
        x, y = START
        for dx, dy in steps:
            x, y = x + dx, y + dy
            demo.pointer_to(x, y)
            move(dx, dy)
            self.expect_ball(demo, camera, f"the picture after the drag step to ({x}, {y})")
        demo.release(buttons)
        for key in keys:
            demo.key_up(key)
        # Without the buttons the pointer moves nothing.
        demo.pointer_to(*START)
        demo.wait_for_redraws()
        self.assertIsNone(self.ball_report(demo.screenshot(), camera), "moved after the release")

    def test_each_wheel_notch_moves_the_camera_five_units_along_its_view(self):
        with DemoSession(BINARY, "mouse-wheel") as demo:
            demo.wait_for_first_picture()
            camera = CameraModel()
            self.expect_ball(demo, camera, "the first picture")
            demo.pointer_to(*START)
            # Toward the user backs away (65, 70), away from the user comes closer (65, 60, 55).
            for button, notches in [(WHEEL_TOWARD, 1), (WHEEL_TOWARD, 1), (WHEEL_AWAY, -1),
                                    (WHEEL_AWAY, -1), (WHEEL_AWAY, -1)]:
                demo.click(button)
                camera.wheel(notches)
                self.expect_ball(demo, camera, f"the picture {camera.position[1]:.0f} above")
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)

    def test_middle_drag_pans_so_the_scene_follows_the_pointer(self):
        with DemoSession(BINARY, "mouse-pan") as demo:
            demo.wait_for_first_picture()
            camera = CameraModel()
            self.expect_ball(demo, camera, "the first picture")
            # Up and to the left, twice as far across as up, to tell the axes apart.
            self.drag(demo, camera, (MIDDLE,), [(-20, -10)] * 4, camera.pan)
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)

    def test_right_drag_orbits_about_the_look_at_point(self):
        with DemoSession(BINARY, "mouse-orbit") as demo:
            demo.wait_for_first_picture()
            camera = CameraModel()
            self.expect_ball(demo, camera, "the first picture")
            # To the right and downward: yaw -0.5 and pitch -0.8 radian in all, a tilt large
            # enough for a wrong sign or axis of the pitch to move the ball by 7 pixels or more.
            # The camera ends over the +x, -z side, where no wall lies behind the ball.
            self.drag(demo, camera, (RIGHT,), [(25, 40)] * 4, camera.orbit)
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)

    def test_left_and_right_or_shift_and_right_drag_zooms_along_the_view(self):
        # The right button alone orbits, so each zoom must leave the camera looking straight
        # down: an orbit in its place would tilt the view and move the ball off the model's.
        # Each step moves the camera 2 units: down-left backward with both buttons, up-right
        # forward with Shift; a wrong sign of either axis leaves the camera where it was.
        for name, buttons, keys, step in [("left and right", (LEFT, RIGHT), (), (-10, 10)),
                                          ("Shift and right", (RIGHT,), ("shift",), (15, -5))]:
            with self.subTest(name), DemoSession(BINARY, "mouse-zoom-drag") as demo:
                demo.wait_for_first_picture()
                camera = CameraModel()
                self.expect_ball(demo, camera, "the first picture")
                self.drag(demo, camera, buttons, [step] * 3, camera.zoom, keys)
                demo.close()
                self.assertEqual(demo.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
