"""Following a ball through screenshots, and telling when it has stopped."""

import math
import time

from .image import centre_of

TRAVEL_S = 90.0  # allowed for a ball's run across the floor (some 15 s on an idle machine)

STILL_FOR_S = 0.5  # without movement, counts as having stopped
WOBBLE_PX = 4.0  # a ball's lit side circles a little as the light revolves
# Half the side of the box round a ball's last centre that is searched first: more than its
# diameter, so that a box round any part of the ball holds all of it.
NEAR_PX = 48
AROUND_PX = 40  # half the side of the box round a ball whose surroundings tell it is at rest
# Pixels round a ball at rest that may change between two screenshots; a 1-pixel creep
# changes some 90.
SURROUNDINGS_CHANGE_PX = 12


class Track:
    """Follows a ball by the centre of its lit side (the pixels of its colour), one sample per
    screenshot that shows it.

    A look searches a box round the last centre first, far cheaper than the whole picture; when
    the box's edge cuts the ball, a box round the part found; and the whole picture when the
    ball is not wholly in either: every way, it finds the centre that the whole picture gives.
    """

    def __init__(self, colour, image=None):
        self.colour = colour
        self.samples = []  # (time, centre) of every look that found the ball
        self.recent = []  # (time, centre, screenshot) of the last 2 * STILL_FOR_S
        self.start = self.centre = None  # the first and the last centre seen
        if image is not None:
            self.see(image)

    def see(self, image):
        """Looks for the ball in a screenshot; returns its centre, or None when not shown."""
        centre, near = None, self.centre
        for _ in range(2):
            if near is None:
                break
            x, y = near
            box = (x - NEAR_PX, y - NEAR_PX, x + NEAR_PX, y + NEAR_PX)
            points = image.find({self.colour}, box)
            near = centre_of(points)
            if near is not None and not image.cuts(box, points):
                centre = near
                break
        if centre is None:
            centre = image.centroid({self.colour})
        if centre is not None:
            now = time.monotonic()
            self.centre = centre
            if self.start is None:
                self.start = centre
            self.samples.append((now, centre))
            self.recent = [s for s in self.recent if s[0] > now - 2 * STILL_FOR_S]
            self.recent.append((now, centre, image))
        return centre

    def centres(self):
        return [c for _, c in self.samples]

    def moved(self, pixels):
        """True when the ball has been seen more than this many pixels from where it was first."""
        return self.centre is not None and math.dist(self.start, self.centre) > pixels

    def still(self):
        """True when the lit side's centre has not moved for STILL_FOR_S, wobble aside."""
        if not self.samples:
            return False
        now, last = self.samples[-1]
        earlier = [c for t, c in self.samples if t <= now - STILL_FOR_S]
        return bool(earlier) and math.dist(earlier[-1], last) < WOBBLE_PX

    def surroundings_still(self):
        """True when the pixels round the ball that are floor, grid line or wall top have not
        changed for STILL_FOR_S.

        Stricter than still(): the lit side's wobble hides a ball that creeps along a wall,
        but round a ball at rest these pixels stay the same, whatever the light does.
        """
        if not self.recent:
            return False
        now, (x, y), image = self.recent[-1]
        earlier = [s[2] for s in self.recent if s[0] <= now - STILL_FOR_S]
        if not earlier:
            return False
        box = (x - AROUND_PX, y - AROUND_PX, x + AROUND_PX, y + AROUND_PX)
        background = {"yellow", "grey", "red"}
        then = set(earlier[-1].find(background, box))
        changed = then.symmetric_difference(image.find(background, box))
        return len(changed) <= SURROUNDINGS_CHANGE_PX
