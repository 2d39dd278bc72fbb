"""The console output: occupancy grid, timing line and distance map, byte for byte."""

import re
import unittest

from harness import DemoSession, binary_from_argv

# The occupancy grid of the demo's world: one line per z index, x index left to right.
GRID = [
    "........",
    ".S......",
    "......*.",
    ".******.",
    "......*.",
    ".....G*.",
    "......*.",
    "........",
]

# Steps to the goal cell, None for a blocked cell.
MAP = [
    [10, 11, 12, 13, 14, 13, 12, 11],
    [9, 10, 11, 12, 13, 12, 11, 10],
    [8, 9, 10, 11, 12, 13, None, 9],
    [7, None, None, None, None, None, None, 8],
    [6, 5, 4, 3, 2, 1, None, 7],
    [5, 4, 3, 2, 1, 0, None, 6],
    [6, 5, 4, 3, 2, 1, None, 5],
    [7, 6, 5, 4, 3, 2, 3, 4],
]


def expected_output():
    """A pattern for the whole of stdout; only the measured milliseconds may vary."""
    grid = "".join("".join(symbol + " " for symbol in line) + "\n" for line in GRID) + "\n"
    dist = "".join(
        "".join(" * " if d is None else "%02d " % d for d in line) + "\n" for line in MAP)
    return re.compile(re.escape(grid.encode()) + rb"Used time to create the distance map: \d+\n"
                      + re.escape(dist.encode()))


class ConsoleOutput(unittest.TestCase):
    def test_grid_timing_and_map_whatever_the_arguments(self):
        pattern = expected_output()
        for name, args in [("no-arguments", []), ("junk-arguments", ["--help", "-x", "42", "é"])]:
            with self.subTest(name), DemoSession(BINARY, "console-" + name, args) as demo:
                demo.wait_for_window()
                demo.close()
                self.assertEqual(demo.wait_exit(), 0)
                out = demo.output("stdout")
                self.assertIsNotNone(pattern.fullmatch(out), "unexpected stdout:\n" + repr(out))
                self.assertEqual(demo.output("stderr"), b"")


if __name__ == "__main__":
    BINARY = binary_from_argv()
    unittest.main()
