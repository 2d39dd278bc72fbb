"""A minute of wild input: the demo neither crashes nor garbles its picture, and still closes.

Random pointer moves inside and far outside the window, drags with every combination of the
three buttons with and without either Shift key, wheel bursts and Enter taps are sent through
xdotool, several actions to one invocation. The script comes from a seed that the test prints;
STORM_SEED=<n> replays a script and STORM_SECONDS=<s> changes the storm's length (60 s).

Whether the camera stays a sound placement cannot be read from outside the program; the unit
test input_storm_test checks that after every pass of a far longer storm. Here the picture at the
end only has to be a picture of the scene or of the mid-grey background, not garbage.
"""

import collections
import os
import random
import time
import unittest

from harness import SIZE_PX, DemoSession, binary_from_argv, classify

DEFAULT_SEED = 20240611
BATCH_SECONDS = 0.5  # input time per xdotool invocation
SCREEN = (1024, 768)  # the harness's Xvfb screen
# The colour classes of the scene and its background; lit or unlit, nothing else is drawn.
SCENE_KINDS = {"grey", "dark", "yellow", "red", "green", "blue"}
SHIFT_KEYS = ["Shift_L", "Shift_R"]
BUTTON_SETS = [[1], [2], [3], [1, 2], [1, 3], [2, 3], [1, 2, 3]]  # left, middle, right


class Storm:
    """Builds xdotool command lines from a seeded random script and counts what they send."""

    def __init__(self, seed, origin):
        self.rng = random.Random(seed)
        self.origin = origin  # the window's client area on the screen
        self.counts = collections.Counter()
        self.combinations = set()  # (buttons, Shift) of the drags sent
        self.deck = []  # the drags' button sets and Shift keys still to deal

    def point(self):
        """A pointer position: mostly over the window, now and then anywhere on the screen."""
        if self.rng.random() < 0.15:
            return self.rng.randrange(SCREEN[0]), self.rng.randrange(SCREEN[1])
        x = self.origin[0] + self.rng.randrange(-20, SIZE_PX + 20)
        y = self.origin[1] + self.rng.randrange(-20, SIZE_PX + 20)
        return min(SCREEN[0] - 1, max(0, x)), min(SCREEN[1] - 1, max(0, y))

    def move(self, x, y):
        self.counts["pointer moves"] += 1
        return ["mousemove", str(x), str(y)]

    def pause(self):
        seconds = self.rng.choice([0.005, 0.01, 0.02, 0.04])
        return ["sleep", str(seconds)], seconds

    def drag(self):
        if not self.deck:
            # Every combination of buttons, with no Shift and with either Shift key, shuffled:
            # each round of 21 drags has them all, whatever the storm's length.
            self.deck = [(list(b), shift) for b in BUTTON_SETS for shift in [None] + SHIFT_KEYS]
            self.rng.shuffle(self.deck)
        buttons, shift = self.deck.pop()
        self.rng.shuffle(buttons)  # pressed in any order
        self.combinations.add((frozenset(buttons), shift is not None))
        args, spent = self.move(*self.point()), 0.0
        if shift:
            args += ["keydown", shift]
            self.counts["Shift presses"] += 1
        for b in buttons:
            args += ["mousedown", str(b)]
            self.counts[f"button {b} presses"] += 1
        x, y = self.point()
        for _ in range(self.rng.randint(2, 12)):
            step = self.rng.choice([5, 20, 80, 400])
            x = min(SCREEN[0] - 1, max(0, x + self.rng.randint(-step, step)))
            y = min(SCREEN[1] - 1, max(0, y + self.rng.randint(-step, step)))
            pause, seconds = self.pause()
            args += self.move(x, y) + pause
            spent += seconds
        for b in self.rng.sample(buttons, len(buttons)):  # released in any order
            args += ["mouseup", str(b)]
        if shift:
            args += ["keyup", shift]
        return args, spent

    def wheel(self):
        notches = self.rng.choice([1, 2, 3, 10, 25])
        button = self.rng.choice(["4", "5", "4", "5", "6", "7"])  # 6 and 7: sideways
        self.counts["wheel notches"] += notches
        delay = self.rng.choice([1, 5, 20])
        return ["click", "--repeat", str(notches), "--delay", str(delay), button], \
            notches * delay / 1000

    def enter(self):
        self.counts["Enter presses"] += 1
        seconds = self.rng.choice([0.01, 0.03, 0.08])
        return ["keydown", "Return", "sleep", str(seconds), "keyup", "Return"], seconds

    def batch(self):
        """One xdotool command line worth some BATCH_SECONDS of input."""
        args, spent = [], 0.0
        while spent < BATCH_SECONDS:
            kind = self.rng.random()
            if kind < 0.45:
                part, seconds = self.drag()
            elif kind < 0.65:
                part, seconds = self.move(*self.point()), 0.0
                pause, seconds = self.pause()
                part += pause
            elif kind < 0.85:
                part, seconds = self.wheel()
            else:
                part, seconds = self.enter()
            args += part
            spent += seconds
        self.counts["xdotool invocations"] += 1
        return args


class InputStorm(unittest.TestCase):
    def test_wild_input_neither_crashes_nor_garbles_and_the_window_still_closes(self):
        seed = int(os.environ.get("STORM_SEED", DEFAULT_SEED))
        duration = float(os.environ.get("STORM_SECONDS", 60))
        print(f"\nstorm seed: {seed} (STORM_SEED={seed} replays it), {duration:.0f} s")
        with DemoSession(BINARY, "storm") as demo:
            demo.wait_for_first_picture()
            demo.focus()
            x, y, _, _ = demo.window_rect()
            storm = Storm(seed, (x, y))

            end = time.monotonic() + duration
            while time.monotonic() < end:
                demo.check_running()
                demo.xdotool(*storm.batch())
            # Every batch leaves all buttons and keys released; say so once more for safety.
            demo.xdotool("mouseup", "1", "mouseup", "2", "mouseup", "3",
                         "keyup", "Shift_L", "keyup", "Shift_R", "keyup", "Return")
            demo.check_running()

            print("storm sent: " + ", ".join(f"{n} {what}" for what, n in
                                              sorted(storm.counts.items())))
            every = {(frozenset(b), s) for b in BUTTON_SETS for s in (False, True)}
            self.assertEqual(every - storm.combinations, set(),
                             "drags missing from the storm (buttons, Shift)")

            # Drawing goes on, wherever the storm left the camera (often looking past the whole
            # scene, where no picture would show new frames).
            demo.wait_for_frames()

            # The picture is the scene or its mid-grey background, wherever the storm left the
            # camera: almost every pixel has one of the scene's colour classes, and a good part
            # of it is the background's exact grey or one of the scene's colours (not the
            # lighter grey of a top-level window without its 3D view, not all black).
            image = demo.screenshot()
            pixels = [image.pixel(px, py)
                      for py in range(0, SIZE_PX, 4) for px in range(0, SIZE_PX, 4)]
            kinds = collections.Counter("background" if all(abs(c - 128) <= 3 for c in rgb)
                                        else classify(rgb) for rgb in pixels)
            total = len(pixels)
            print("picture after the storm: " + ", ".join(
                f"{k} {100 * n / total:.1f}%" for k, n in kinds.most_common()))
            strange = total - sum(kinds[k] for k in SCENE_KINDS | {"background"})
            self.assertLess(strange, 0.05 * total, f"a garbled picture: {dict(kinds)}")
            shown = sum(kinds[k] for k in ["background", "yellow", "red", "green", "blue"])
            self.assertGreater(shown, 0.05 * total, f"neither scene nor background: {dict(kinds)}")

            demo.close()
            self.assertEqual(demo.wait_exit(), 0)


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
