"""A guided tour of the planning demo on a virtual X display, with pictures.

Starts the built demo on a private Xvfb, takes it through its motion modes and the mouse
camera, saves a screenshot after each step (and an animated GIF of the whole run) into one
folder, closes the demo as a window manager would and says where the pictures are. Every step
waits for what the picture shows (the first picture, the ball at rest, the camera settled),
never for a fixed time.

    PYTHONPATH=pylib /usr/bin/python3 scripts/tour.py [--demo PATH] [--out DIR] [--docs] [--no-gif]

--docs also writes the README's pictures into docs/images/. scripts/run-demo.sh runs it with
the end-to-end toolkit (pylib/harness/) on PYTHONPATH.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

from harness import (GOAL_CELL_WORLD, SIZE_PX, TRAVEL_S, DemoSession, Track, inside,
                     pixel_to_world)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Round the goal cell, still inside it: a ball that has only just entered it, whose centre,
# two units up, looks a little further out.
ENTERED_WORLD = 1.5
FRAME_EVERY_S = 0.5  # between the GIF's frames, taken from the screenshots
DRAG_STEP_PX = 4  # per pointer step while the camera drag starts

# The README's pictures: docs/images/<name> from the tour's picture of the same step.
DOCS = {
    "first-picture.png": "1-first-picture.png",
    "seek-stuck.png": "2-seek-stuck.png",
    "descend-goal.png": "3-descend-goal.png",
    "camera-orbit.png": "5-wheel-zoom.png",
}


def say(text):
    print(text, flush=True)


class TourSession(DemoSession):
    """A demo session that keeps every FRAME_EVERY_S seconds one of its screenshots as a frame."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.frames = []  # (time, Image)

    def screenshot(self):
        image = super().screenshot()
        now = time.monotonic()
        if not self.frames or now - self.frames[-1][0] >= FRAME_EVERY_S:
            self.frames.append((now, image))
        return image

    def keep_frame(self, image):
        """Makes sure a step's picture is in the GIF, however recent the last frame is."""
        self.frames.append((time.monotonic(), image))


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
        self.demo.hold_key_until("Return", lambda image: ball.see(image) and ball.moved(6), what)

    def run(self):
        demo = self.demo
        first = demo.wait_for_first_picture()
        self.save(first, "1-first-picture.png",
                  "first picture: the floor from above, the red L of the walls, "
                  "the green start ball, the blue goal ball")
        demo.focus()

        ball = Track("green", first)
        began = time.monotonic()
        self.press_enter(ball, "the ball to start seeking the goal")
        image = demo.wait_for_picture(
            lambda im: ball.see(im) and ball.moved(20) and ball.surroundings_still(),
            "the seeking ball to stop", TRAVEL_S)
        x, z = pixel_to_world(*ball.centre)
        self.save(image, "2-seek-stuck.png",
                  f"mode 1: seeking the goal — stuck behind the wall at about ({x:.0f}, {z:.0f}) "
                  f"after {time.monotonic() - began:.0f} s")

        def in_goal_cell(image):
            return (ball.see(image) and ball.surroundings_still()
                    and inside(pixel_to_world(*ball.centre), GOAL_CELL_WORLD, ENTERED_WORLD))

        ball = Track("green", image)
        began = time.monotonic()
        self.press_enter(ball, "the ball to start descending the distance map")
        image = demo.wait_for_picture(in_goal_cell, "the ball to rest in the goal cell", TRAVEL_S)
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

    def drag_right_button(self, up, right, before):
        """Drags with the right button from the centre, `up` and `right` pixels in all.

        The demo starts a drag from where the pointer is on the first pass that sees the
        button, so the pointer creeps in small steps until the view turns; at most one step
        is lost. Then it goes the rest of the way and the button comes up once the view holds.
        """
        demo, centre = self.demo, SIZE_PX // 2
        length = math.hypot(up, right)
        step = (right / length * DRAG_STEP_PX, -up / length * DRAG_STEP_PX)
        try:
            demo.drag_until([3], step, lambda image: shape_of(image) != before,
                            "the view to turn")
            demo.pointer_to(centre + right, centre - up)
            return wait_camera_settled(demo, before)
        finally:
            demo.release([3])

    def wheel_notch(self, before):
        """One notch away from the user (button 4): the camera steps toward what it looks at."""
        self.demo.pointer_to(SIZE_PX // 2, SIZE_PX // 2)
        self.demo.click(4)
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
