"""A guided tour of the planning demo on a virtual X display, with pictures.

Starts the built demo on a private Xvfb, takes it through its motion modes and the mouse
camera, saves a screenshot after each step (and an animated GIF of the whole run) into one
folder, closes the demo as a window manager would and says where the pictures are. Every step
waits for what the picture shows (the first picture, the ball at rest, the camera settled),
never for a fixed time.

    /usr/bin/python3 scripts/tour.py [--demo PATH] [--out DIR] [--docs] [--no-gif]

--docs also writes the README's pictures into docs/images/.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True  # keep tests/e2e free of __pycache__
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))

from harness import PIXELS_PER_UNIT, SIZE, DemoSession, wait_until  # noqa: E402

TRAVEL = 90.0  # seconds allowed for a mode's run across the floor (some 20 s when idle)
STILL_FOR = 0.5  # seconds without movement that count as having stopped
BALL_BOX = 40  # pixels: half the side of a box round the ball (its radius is 23 pixels)
STILL_PIXELS = 12  # pixels that may change round a ball at rest; a 1-pixel creep changes 90
# World x0, z0, x1, z1 of the goal cell, with room for a ball that has only just entered it
# and whose centre, two units up, looks a little further out.
GOAL_CELL = (5.0 - 1.5, 5.0 - 1.5, 10.0 + 1.5, 10.0 + 1.5)
FRAME_EVERY = 0.5  # seconds between the GIF's frames, taken from the screenshots
DRAG_STEP = 4  # pixels per pointer step while the camera drag starts

# The README's pictures: docs/images/<name> from the tour's picture of the same step.
DOCS = {
    "first-picture.png": "1-first-picture.png",
    "seek-stuck.png": "2-seek-stuck.png",
    "descend-goal.png": "3-descend-goal.png",
    "camera-orbit.png": "5-wheel-zoom.png",
}


def say(text):
    print(text, flush=True)


def pixel_to_world(x, y):
    """Where a pixel of the top view lies on the floor: the inverse of harness.world_to_pixel."""
    return (x - 256) / PIXELS_PER_UNIT, (y - 256) / PIXELS_PER_UNIT


class TourSession(DemoSession):
    """A demo session that keeps every FRAME_EVERY seconds one of its screenshots as a frame."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.frames = []  # (time, Image)

    def screenshot(self):
        image = super().screenshot()
        now = time.monotonic()
        if not self.frames or now - self.frames[-1][0] >= FRAME_EVERY:
            self.frames.append((now, image))
        return image

    def keep_frame(self, image):
        """Makes sure a step's picture is in the GIF, however recent the last frame is."""
        self.frames.append((time.monotonic(), image))


class Ball:
    """The green ball, followed from screenshot to screenshot by its lit side.

    The lit side's centre circles a few pixels as the light revolves, too much to tell a ball
    that creeps along a wall from one at rest. At rest, though, the pixels round it that are
    neither floor, grid line nor wall top stay the same, whatever the light does to the balls.
    """

    def __init__(self, image):
        self.samples = []  # (time, lit side's centre, screenshot), the last second or so
        self.last = None
        self.see(image)
        self.start = self.last

    def see(self, image):
        centre = None
        if self.last is not None:  # look near where it was first: far cheaper
            x, y = self.last
            centre = image.centroid({"green"}, (x - 60, y - 60, x + 60, y + 60))
        if centre is None:
            centre = image.centroid({"green"})
        if centre is not None:
            now = time.monotonic()
            self.last = centre
            self.samples = [s for s in self.samples if s[0] > now - 2 * STILL_FOR]
            self.samples.append((now, centre, image))
        return centre

    def moved(self, pixels):
        return self.last is not None and math.dist(self.start, self.last) > pixels

    def still(self):
        """True when the ball's surroundings have not changed for STILL_FOR seconds."""
        if not self.samples:
            return False
        now, (x, y), image = self.samples[-1]
        earlier = [s[2] for s in self.samples if s[0] <= now - STILL_FOR]
        if not earlier:
            return False
        box = (x - BALL_BOX, y - BALL_BOX, x + BALL_BOX, y + BALL_BOX)
        background = {"yellow", "grey", "red"}
        then = set(earlier[-1].find(background, box))
        changed = then.symmetric_difference(image.find(background, box))
        return len(changed) <= STILL_PIXELS


def shape_of(image):
    """Where the unlit background shows, sampled every 4 pixels: changes only with the camera."""
    return frozenset((x, y) for y in range(0, image.height, 4) for x in range(0, image.width, 4)
                     if image.kind(x, y) == "grey")


def wait_camera_settled(demo, before):
    """Waits until the view differs from `before` and stays the same over three screenshots."""
    shapes = []

    def settled(image):
        shapes.append(shape_of(image))
        last = shapes[-3:]
        return len(last) == 3 and last[0] == last[1] == last[2] != before

    return demo.wait_for_picture(settled, "the camera to settle")


class Tour:
    def __init__(self, demo, out):
        self.demo, self.out = demo, out
        self.started = time.monotonic()
        self.pictures = []

    def save(self, image, name, line):
        path = os.path.join(self.out, name)
        image.save_png(path)
        self.demo.keep_frame(image)
        self.pictures.append(path)
        say(f"{time.monotonic() - self.started:5.1f} s  {line}")

    def press_enter(self, ball, what):
        """Holds Enter until the ball moves: the demo steps its mode once per press."""
        self.demo.key_down("Return")
        try:
            self.demo.wait_for_picture(lambda image: ball.see(image) and ball.moved(6), what)
        finally:
            self.demo.key_up("Return")

    def run(self):
        demo = self.demo
        first = demo.wait_for_first_picture()
        self.save(first, "1-first-picture.png",
                  "first picture: the floor from above, the red L of the walls, "
                  "the green start ball, the blue goal ball")
        demo.focus()

        ball = Ball(first)
        began = time.monotonic()
        self.press_enter(ball, "the ball to start seeking the goal")
        image = demo.wait_for_picture(lambda im: ball.see(im) and ball.moved(20) and ball.still(),
                                      "the seeking ball to stop", TRAVEL)
        x, z = pixel_to_world(*ball.last)
        self.save(image, "2-seek-stuck.png",
                  f"mode 1: seeking the goal — stuck behind the wall at about ({x:.0f}, {z:.0f}) "
                  f"after {time.monotonic() - began:.0f} s")

        def in_goal_cell(image):
            if not (ball.see(image) and ball.still()):
                return False
            x, z = pixel_to_world(*ball.last)
            x0, z0, x1, z1 = GOAL_CELL
            return x0 <= x <= x1 and z0 <= z <= z1

        ball = Ball(image)
        began = time.monotonic()
        self.press_enter(ball, "the ball to start descending the distance map")
        image = demo.wait_for_picture(in_goal_cell, "the ball to rest in the goal cell", TRAVEL)
        self.save(image, "3-descend-goal.png",
                  "mode 2: descending the distance map — round the wall's open end, "
                  f"resting in the goal cell after {time.monotonic() - began:.0f} s")

        image = self.drag_right_button(170, 90, shape_of(image))
        self.save(image, "4-orbit.png",
                  "right-button drag: the camera orbits the point it looks at "
                  "and sees the floor at a slant")

        image = self.wheel_notch(shape_of(image))
        self.save(image, "5-wheel-zoom.png", "one wheel notch: the camera moves 5 units closer")

        demo.close()
        code = demo.wait_exit()
        say(f"{time.monotonic() - self.started:5.1f} s  closed the window (WM_DELETE_WINDOW): "
            f"the demo ended with exit code {code}")
        return code

    def pointer_to(self, x, y):
        left, top, _, _ = self.demo.window_rect()
        self.demo.xdotool("mousemove", "--sync", str(left + x), str(top + y))

    def drag_right_button(self, up, right, before):
        """Drags with the right button from the centre, `up` and `right` pixels in all.

        The demo starts a drag from where the pointer is on the first pass that sees the
        button, so the pointer creeps in small steps until the view turns; at most one step
        is lost. Then it goes the rest of the way and the button comes up once the view holds.
        """
        demo = self.demo
        self.pointer_to(SIZE // 2, SIZE // 2)
        demo.xdotool("mousedown", "3")
        try:
            length = math.hypot(up, right)
            ux, uy = right / length, -up / length
            travelled = 0.0

            def step_and_look():
                nonlocal travelled
                travelled += DRAG_STEP
                self.pointer_to(round(SIZE // 2 + ux * travelled),
                                round(SIZE // 2 + uy * travelled))
                return shape_of(demo.screenshot()) != before

            wait_until(lambda: travelled >= length or step_and_look(), "the view to turn")
            self.pointer_to(SIZE // 2 + right, SIZE // 2 - up)
            return wait_camera_settled(demo, before)
        finally:
            demo.xdotool("mouseup", "3")

    def wheel_notch(self, before):
        """One notch away from the user (button 4): the camera steps toward what it looks at."""
        self.pointer_to(SIZE // 2, SIZE // 2)
        self.demo.xdotool("click", "4")
        return wait_camera_settled(self.demo, before)


def write_gif(frames, path):
    """An animated GIF at half size from the kept frames, played at about two and a half times
    the speed, holding the last one."""
    with tempfile.TemporaryDirectory() as tmp:
        names = []
        for k, (_, image) in enumerate(frames):
            name = os.path.join(tmp, f"{k:04d}.ppm")
            with open(name, "wb") as f:
                f.write(b"P6 %d %d 255\n" % (image.width, image.height) + image.rgb)
            names.append(name)
        subprocess.run(["convert", "-delay", "20", *names[:-1], "-delay", "200", names[-1],
                        "-loop", "0", "-resize", "50%", "-layers", "Optimize", path],
                       check=True, timeout=120)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--demo", default=os.path.join(ROOT, "build", "app", "planning_demo"),
                        help="the built demo (default: build/app/planning_demo)")
    parser.add_argument("--out", default=os.path.join(ROOT, "out", "tour"),
                        help="folder for the pictures (default: out/tour)")
    parser.add_argument("--docs", action="store_true",
                        help="also write the README's pictures into docs/images/")
    parser.add_argument("--no-gif", action="store_true", help="skip the animated GIF")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    # A failed run keeps its last screenshot and the demo's output next to the pictures.
    os.environ.setdefault("E2E_ARTIFACTS", os.path.dirname(out))

    say("The demo runs on a virtual X display of its own; a short tour:")
    try:
        with TourSession(os.path.abspath(args.demo), "tour-failed-run") as demo:
            tour = Tour(demo, out)
            code = tour.run()
            console = demo.output("stdout").decode(errors="replace")
    except AssertionError as e:  # a time-out or a vanished demo: the harness kept the evidence
        sys.exit(f"The tour stopped: {e}")
    if code != 0:
        sys.exit(f"the demo ended with exit code {code}")

    if not args.no_gif:
        gif = os.path.join(out, "tour.gif")
        write_gif(demo.frames, gif)
        tour.pictures.append(gif)
        say(f"{time.monotonic() - tour.started:5.1f} s  animated GIF of {len(demo.frames)} frames")

    if args.docs:
        images = os.path.join(ROOT, "docs", "images")
        for name, source in DOCS.items():
            # Stripped of dates, recompressed: small, and unchanged where the picture is.
            subprocess.run(["convert", os.path.join(out, source), "-strip",
                            "-define", "png:exclude-chunk=date,time", os.path.join(images, name)],
                           check=True, timeout=60)
        say("README pictures written: " + ", ".join(f"docs/images/{n}" for n in DOCS))

    say("\nWhat the demo wrote to its console (occupancy grid, time, distance map):")
    print(console, end="", flush=True)
    say(f"\nThe pictures are in {out}:")
    for path in tour.pictures:
        say("  " + os.path.relpath(path, out))


if __name__ == "__main__":
    main()
