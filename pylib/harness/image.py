"""Screenshots: pixels named by their hue, and the centres of shapes of one colour."""

import colorsys
import functools
import re
import struct
import subprocess
import zlib

from .waiting import TIMEOUT_S


@functools.lru_cache(maxsize=None)  # a picture has only a few thousand distinct colours
def classify(rgb):
    """Names a pixel by its dominant hue, so that the revolving light does not matter."""
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    if s < 0.15:
        return "grey" if v > 0.35 else "dark"
    hue = h * 360
    if hue < 20 or hue > 340:
        return "red"
    if 30 <= hue <= 70:
        return "yellow"
    if 90 <= hue <= 150:
        return "green"
    if 210 <= hue <= 270:
        return "blue"
    return "other"


def centre_of(points, min_pixels=50):
    """The mean of the points, or None when there are fewer than min_pixels."""
    if len(points) < min_pixels:
        return None
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


class Image:
    """An RGB screenshot, read from the binary PPM that ImageMagick writes, or a capture."""

    @classmethod
    def read(cls, path):
        """The picture of a binary PPM file, such as a program's --capture."""
        with open(path, "rb") as f:
            return cls(f.read())

    @classmethod
    def read_png(cls, path):
        """The picture of a PNG file, decoded by ImageMagick as a reader apart from ours."""
        ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True,
                             timeout=TIMEOUT_S).stdout
        return cls(ppm)

    def __init__(self, ppm):
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", ppm)
        if header is None:
            raise ValueError("not a binary PPM")
        self.width, self.height, maxval = (int(g) for g in header.groups())
        data = ppm[header.end() :]
        if maxval > 255:  # 16-bit samples: keep the high byte
            data = data[::2]
        self.rgb = data[: self.width * self.height * 3]

    def pixel(self, x, y):
        i = (int(y) * self.width + int(x)) * 3
        return tuple(self.rgb[i : i + 3])

    def kind(self, x, y):
        return classify(self.pixel(x, y))

    def clip(self, box=None):
        """The box (x0, y0, x1, y1; end exclusive) as whole pixels inside the picture."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        return x0, y0, min(self.width, int(x1)), min(self.height, int(y1))

    def find(self, kinds, box=None):
        """The pixels whose class is one of kinds, inside box (x0, y0, x1, y1; end exclusive)."""
        x0, y0, x1, y1 = self.clip(box)
        return [(x, y) for y in range(y0, y1) for x in range(x0, x1) if self.kind(x, y) in kinds]

    def centroid(self, kinds, box=None, min_pixels=50):
        """Centre of the pixels of the given classes, or None when there are too few."""
        return centre_of(self.find(kinds, box), min_pixels)

    def cuts(self, box, points):
        """True when some of the points lie on an edge of the box inside the picture, where the
        shape they belong to may go on beyond it."""
        x0, y0, x1, y1 = self.clip(box)
        cut_x = {x0, x1 - 1} - {0, self.width - 1}  # the picture's own edges cut nothing
        cut_y = {y0, y1 - 1} - {0, self.height - 1}
        return any(x in cut_x or y in cut_y for x, y in points)

    def save_png(self, path):
        def chunk(tag, data):
            crc = struct.pack(">I", zlib.crc32(tag + data))
            return struct.pack(">I", len(data)) + tag + data + crc

        row = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * row : (y + 1) * row] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))

    def pixels_apart(self, other, levels):
        """How many pixels differ from the same-sized other picture's by more than levels in
        some channel."""
        a, b = self.rgb, other.rgb
        return sum(1 for i in range(0, len(a), 3)
                   if max(abs(a[i + k] - b[i + k]) for k in range(3)) > levels)
