"""layout_explorer: refused layouts, with their exact one-line messages and exit code 2 and no
output file; the example layouts' outcomes per moving mode; the largest grid planned and run to
the goal; the demo's own layout printing the demo's grid and map byte for byte; and the plots it
writes.

usage: test_layouts.py PATH_TO_layout_explorer PATH_TO_planning_demo [unittest args]
"""

import errno
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

from harness import TIMEOUT_S, DemoSession, check_no_sanitizer_report

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")

VALID_HEAD = "start = [0, 0]\ngoal = [5, 5]\n"
WALL_HEAD = VALID_HEAD + "[[wall]]\ncentre = [0, 0]\n"
ZONE_HEAD = VALID_HEAD + "[[zone]]\ncentre = [0, 0]\nsize = [5, 5]\n"

# Each bad layout: a name, the file's bytes (None: no such file; a folder: "DIR"), and the one
# line expected on stderr, where {f} stands for the file's path. Where the TOML parser refuses
# the file, the column it stopped at ({col}) and its reason ({why}) are its own and may change
# with its version: they are matched loosely, the rest of the line exactly.
BAD_LAYOUTS = [
    ("missing file", None,
     "{f}:1:1: cannot open the layout (No such file or directory); expected a readable TOML file"),
    ("unreadable file (a folder)", "DIR",
     "{f}:1:1: cannot read the layout (Is a directory); expected a readable TOML file"),
    ("not TOML", b"start = [0, 0]\ngoal = [5, 5\n",
     "{f}:2:{col}: not TOML ({why}); expected a layout written in TOML"),
    # Cut off mid-value: the parser stops at the next table's line, the cut value's start is said.
    ("a value cut off", b"start = [0, 0] # [\ngoal = [5, \n\n[grid]\ncells = 8\n",
     "{f}:4:{col}: not TOML ({why}; the value begun at line 2, column 8 is not closed); "
     "expected a layout written in TOML"),
    ("binary bytes", b"\xff\xfe\x00garbage",
     "{f}:1:{col}: not TOML ({why}); expected a layout written in TOML"),
    ("a key given twice", b"start = [0, 0]\nstart = [1, 1]\ngoal = [5, 5]\n",
     "{f}:2:{col}: not TOML ({why}); expected a layout written in TOML"),
    ("an empty file", b"", "{f}:1:1: the layout has no start; expected start = [x, z]"),
    ("no start", b"[grid]\ncells = 4\n\n[[wall]]\ncentre = [0, 0]\nsize = [1, 1]\n",
     "{f}:1:1: the layout has no start; expected start = [x, z]"),
    ("no goal", b"start = [0, 0]\n", "{f}:1:1: the layout has no goal; expected goal = [x, z]"),
    ("a wall without centre", (VALID_HEAD + "[[wall]]\nsize = [5, 5]\n").encode(),
     "{f}:3:1: the wall has no centre; expected centre = [x, z]"),
    ("a wall without size", WALL_HEAD.encode(),
     "{f}:3:1: the wall has no size; expected size = [along x, along z]"),
    ("a size that is a string", (WALL_HEAD + 'size = "big"\n').encode(),
     "{f}:5:8: wall.size must be two numbers [along x, along z], found a string"),
    ("a size of three numbers", (WALL_HEAD + "size = [1, 2, 3]\n").encode(),
     "{f}:5:8: wall.size must be two numbers [along x, along z], found 3 items"),
    ("a size holding a string", (WALL_HEAD + 'size = [1, "a"]\n').encode(),
     "{f}:5:12: wall.size must be two numbers [along x, along z], found a string"),
    ("a turn that is a string", (WALL_HEAD + 'size = [5, 5]\nturn = "90"\n').encode(),
     "{f}:6:8: wall.turn must be a number of degrees, found a string"),
    ("a start that is a table", b"start = {x = 0, z = 0}\ngoal = [5, 5]\n",
     "{f}:1:9: start must be two numbers [x, z], found a table"),
    ("a grid that is a number", (VALID_HEAD + "grid = 3\n").encode(),
     "{f}:3:8: grid must be a table [grid] of cells and cell_size, found a whole number"),
    ("one [wall] table instead of [[wall]]",
     (VALID_HEAD + "[wall]\ncentre = [0, 0]\nsize = [5, 5]\n").encode(),
     "{f}:3:1: wall must be [[wall]] tables, found a table"),
    ("NaN", b"start = [nan, 0]\ngoal = [5, 5]\n",
     "{f}:1:10: start must be a finite number, found nan"),
    ("infinity", b"start = [0, 0]\ngoal = [5, -inf]\n",
     "{f}:2:12: goal must be a finite number, found -inf"),
    ("an infinite wall", (WALL_HEAD + "size = [inf, 5]\n").encode(),
     "{f}:5:9: wall.size must be a finite number, found inf"),
    ("a negative wall size", (WALL_HEAD + "size = [-5, 5]\n").encode(),
     "{f}:5:8: wall.size must be above 0 along x and z, found [-5, 5]"),
    ("a zero wall size", (WALL_HEAD + "size = [5, 0]\n").encode(),
     "{f}:5:8: wall.size must be above 0 along x and z, found [5, 0]"),
    ("a start off the floor", b"start = [25, 0]\ngoal = [5, 5]\n",
     "{f}:1:9: start (25, 0) is off the floor; expected x and z between -20 and 20, exclusive"),
    ("a goal on the floor's edge", b"start = [0, 0]\ngoal = [5, 20]\n",
     "{f}:2:8: goal (5, 20) is off the floor; expected x and z between -20 and 20, exclusive"),
    ("a start a rounding error short of the floor's edge, where no cell is",
     b"start = [1.4999999999999998, 0]\ngoal = [0, 0.5]\n[grid]\ncells = 1\ncell_size = 3\n",
     "{f}:1:9: start (1.4999999999999998, 0) is off the floor; expected x and z between -1.5 "
     "and 1.5, exclusive"),
    ("a goal off a smaller floor",
     b"start = [0, 0]\ngoal = [12, 0]\n[grid]\ncells = 4\ncell_size = 5\n",
     "{f}:2:8: goal (12, 0) is off the floor; expected x and z between -10 and 10, exclusive"),
    ("a grid of 0 cells", (VALID_HEAD + "[grid]\ncells = 0\n").encode(),
     "{f}:4:9: grid.cells must be a whole number from 1 to 4096 (the largest grid planned and "
     "shown within about 1 GB of memory), found 0"),
    ("a grid too large to plan and show", (VALID_HEAD + "[grid]\ncells = 4097\n").encode(),
     "{f}:4:9: grid.cells must be a whole number from 1 to 4096 (the largest grid planned and "
     "shown within about 1 GB of memory), found 4097"),
    ("a fractional cell count", (VALID_HEAD + "[grid]\ncells = 8.0\n").encode(),
     "{f}:4:9: grid.cells must be a whole number from 1 to 4096 (the largest grid planned and "
     "shown within about 1 GB of memory), found a decimal number"),
    ("a cell count beyond 64 bits", (VALID_HEAD + "[grid]\ncells = 99999999999999999999\n")
     .encode(),
     "{f}:4:{col}: not TOML ({why}); expected a layout written in TOML"),
    ("a zero cell size", (VALID_HEAD + "[grid]\ncell_size = 0\n").encode(),
     "{f}:4:13: grid.cell_size must be above 0 and at most 100 (a wider cell takes the ball "
     "over 1000 passes to cross), found 0"),
    ("a huge cell size", (VALID_HEAD + "[grid]\ncell_size = 1e9\n").encode(),
     "{f}:4:13: grid.cell_size must be above 0 and at most 100 (a wider cell takes the ball "
     "over 1000 passes to cross), found 1e+09"),
    ("eight, four or what neighbours", (VALID_HEAD + "[planning]\nneighbours = 6\n").encode(),
     "{f}:4:14: planning.neighbours must be 4 or 8, found 6"),
    ("a clearance that is a string", (VALID_HEAD + '[planning]\nclearance = "wide"\n').encode(),
     "{f}:4:13: planning.clearance must be true (the ball's radius), false or a number of world "
     "units from 0 to 100, found a string"),
    ("a negative clearance", (VALID_HEAD + "[planning]\nclearance = -1\n").encode(),
     "{f}:4:13: planning.clearance must be true (the ball's radius), false or a number of world "
     "units from 0 to 100, found -1"),
    ("an unknown planning key", (VALID_HEAD + "[planning]\ndiagonal = true\n").encode(),
     '{f}:4:1: unknown key "diagonal" in [planning]; expected clearance, neighbours, inflation, '
     'inflation_cost, field or heuristic'),
    ("an unknown top-level key", b"strat = [0, 0]\ngoal = [5, 5]\n",
     '{f}:1:1: unknown key "strat" in the layout; expected start, goal, [grid], [planning], [[wall]] '
     'or [[zone]]'),
    ("an unknown wall key", (VALID_HEAD + "[[wall]]\ncenter = [0, 0]\nsize = [5, 5]\n").encode(),
     '{f}:4:1: unknown key "center" in [[wall]]; expected centre, size or turn'),
    ("an unknown grid key", (VALID_HEAD + "[grid]\ncell = 4\n").encode(),
     '{f}:4:1: unknown key "cell" in [grid]; expected cells or cell_size'),
    ("a zone cost of 0", (ZONE_HEAD + "cost = 0\n").encode(),
     "{f}:6:8: zone.cost must be a whole number from 1 to 255, found 0"),
    ("a zone cost above 255", (ZONE_HEAD + "cost = 256\n").encode(),
     "{f}:6:8: zone.cost must be a whole number from 1 to 255, found 256"),
    ("a zone cost with a fraction", (ZONE_HEAD + "cost = 2.5\n").encode(),
     "{f}:6:8: zone.cost must be a whole number from 1 to 255, found a decimal number"),
    ("a zone without a cost", ZONE_HEAD.encode(),
     "{f}:3:1: the zone has no cost; expected cost = a whole number from 1 to 255"),
    ("an unknown zone key", (ZONE_HEAD + "cost = 5\nweight = 2\n").encode(),
     '{f}:7:1: unknown key "weight" in [[zone]]; expected centre, size, turn or cost'),
    ("a negative inflation", (VALID_HEAD + "[planning]\ninflation = -1\n").encode(),
     "{f}:4:13: planning.inflation must be a number of world units from 0 to 100, found -1"),
    ("an inflation that is a string", (VALID_HEAD + '[planning]\ninflation = "wide"\n').encode(),
     "{f}:4:13: planning.inflation must be a number of world units from 0 to 100, "
     "found a string"),
    ("an inflation cost of 255", (VALID_HEAD + "[planning]\ninflation_cost = 255\n").encode(),
     "{f}:4:18: planning.inflation_cost must be a whole number from 1 to 254 (added to a cost "
     "of at most 255), found 255"),
    ("a field of neither kind", (VALID_HEAD + '[planning]\nfield = "fast"\n').encode(),
     '{f}:4:9: planning.field must be "steps" or "cost", found "fast"'),
    ("a heuristic of no such name", (VALID_HEAD + '[planning]\nheuristic = "chebyshev"\n').encode(),
     '{f}:4:13: planning.heuristic must be "manhattan", "octile", "euclidean" or "zero", '
     'found "chebyshev"'),
    ("a heuristic that is a number", (VALID_HEAD + '[planning]\nheuristic = 1\n').encode(),
     '{f}:4:13: planning.heuristic must be "manhattan", "octile", "euclidean" or "zero", '
     'found a whole number'),
]

REPORT = re.compile(
    r"^(?P<mode>seek|descent|follow): +(?:"
    r"reached the goal cell after (?P<arrived>\d+) pass(?:es)? \(.*\) "
    r"at \((?P<ax>\S+), (?P<az>\S+)\)"
    r"|stuck at \((?P<sx>\S+), (?P<sz>\S+)\) after (?P<stuck>\d+) pass(?:es)?, .* from the goal"
    r")$", re.M)

TIMING = re.compile(rb"(Used time to create the distance map: )\d+\n")


def run(binary, *args, cwd=None):
    done = subprocess.run([binary, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                          capture_output=True, timeout=TIMEOUT_S * 4)
    check_no_sanitizer_report(done.stderr)
    return done


def expected_line(message, path):
    """The whole of stderr as a pattern: the message on one line, the parser's parts loose."""
    loose = {"{col}": r"[0-9]+", "{why}": r"[^\n]+"}
    parts = re.split(r"(\{col\}|\{why\})", message.replace("{f}", path))
    return "^" + "".join(loose.get(p, re.escape(p)) for p in parts) + "\n\\Z"


def outcomes(stdout):
    """{mode: ("goal", passes, x, z) or ("stuck", passes, x, z)} from the report."""
    found = {}
    for m in REPORT.finditer(stdout.decode()):
        if m["arrived"] is not None:
            found[m["mode"]] = ("goal", int(m["arrived"]), float(m["ax"]), float(m["az"]))
        else:
            found[m["mode"]] = ("stuck", int(m["stuck"]), float(m["sx"]), float(m["sz"]))
    return found


class BadLayouts(unittest.TestCase):
    def test_each_is_refused_with_its_message_exit_code_2_and_no_output_file(self):
        for name, content, message in BAD_LAYOUTS:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "layout.toml")
                if content == "DIR":
                    os.mkdir(path)
                elif content is not None:
                    with open(path, "wb") as f:
                        f.write(content)
                done = run(EXPLORER, path, "--plot", "out.svg", "--png", "out.png", cwd=folder)
                self.assertEqual(done.returncode, 2)
                self.assertRegex(done.stderr.decode(), expected_line(message, path))
                self.assertEqual(done.stdout, b"")
                self.assertEqual(os.listdir(folder), [] if content is None else ["layout.toml"])

    def test_a_bad_command_line_is_refused_with_the_usage(self):
        for args in [[], ["a.toml", "b.toml"], ["a.toml", "--plot"], ["a.toml", "--size", "3"]]:
            with self.subTest(args):
                done = run(EXPLORER, *args)
                self.assertEqual(done.returncode, 2)
                self.assertIn(b"usage: layout_explorer LAYOUT.toml", done.stderr)
                self.assertEqual(done.stdout, b"")


class Examples(unittest.TestCase):
    def explore(self, name, *args):
        done = run(EXPLORER, os.path.join(EXAMPLES, name), *args)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        return done.stdout

    def test_every_example_ends_each_mode_as_its_comment_says(self):
        # mode: (how it ends, passes from, passes to)
        expected = {
            "demo.toml": {"seek": ("stuck", 1000, 1200), "descent": ("goal", 420, 440),
                          "follow": ("goal", 380, 420)},
            "u-trap.toml": {"seek": ("stuck", 1, 20), "descent": ("goal", 600, 750),
                            "follow": ("goal", 600, 700)},
            "open-floor.toml": {"seek": ("goal", 300, 450), "descent": ("goal", 450, 600),
                                "follow": ("goal", 330, 380)},
            "corridors.toml": {"seek": ("stuck", 1, 20), "descent": ("goal", 6000, 7000),
                               "follow": ("goal", 6400, 6900)},
            "walled-in-goal.toml": {"seek": ("stuck", 100, 200), "descent": ("stuck", 1, 1),
                                    "follow": ("stuck", 1, 1)},
            "start-in-wall.toml": {"seek": ("goal", 150, 300), "descent": ("stuck", 1, 1),
                                   "follow": ("stuck", 1, 1)},
            "swamp.toml": {"seek": ("stuck", 60, 100), "descent": ("goal", 600, 750),
                           "follow": ("goal", 700, 760)},
            "keep-off.toml": {"seek": ("stuck", 1200, 1400), "descent": ("goal", 950, 1150),
                              "follow": ("goal", 1000, 1120)},
            "search-field.toml": {"seek": ("stuck", 3800, 4200),
                                  "descent": ("goal", 1250, 1360),
                                  "follow": ("goal", 1180, 1260)},
        }
        self.assertEqual(sorted(expected), sorted(f for f in os.listdir(EXAMPLES)
                                                  if f.endswith(".toml")))
        for name, modes in expected.items():
            with self.subTest(name):
                out = self.explore(name)
                found = outcomes(out)
                for mode, (end, low, high) in modes.items():
                    self.assertEqual(found[mode][0], end, f"{mode}: {found[mode]}")
                    self.assertTrue(low <= found[mode][1] <= high, f"{mode}: {found[mode]}")
                self.assertIn(b"cap of 20000 passes", out)

        demo = outcomes(self.explore("demo.toml"))
        self.assertAlmostEqual(demo["seek"][2], 7.5, delta=0.05)
        self.assertAlmostEqual(demo["seek"][3], -7.0, delta=0.01)
        # The descent stops just inside the goal cell (5, 5), x 5 to 10 and z 5 to 10.
        self.assertAlmostEqual(demo["descent"][2], 5.1, delta=0.1)
        self.assertAlmostEqual(demo["descent"][3], 7.49, delta=0.1)

    def test_the_report_says_plainly_why_a_mode_cannot_move(self):
        self.assertIn(b"The start stands in a wall: its cell (1, 1) is blocked",
                      self.explore("start-in-wall.toml"))
        out = self.explore("walled-in-goal.toml")
        self.assertIn(b"The goal cell (5, 5) cannot be reached from the start's cell (1, 1)", out)
        self.assertIn(b"-1 -1 -1 -1  *  *  * -1 \n-1 -1 -1 -1  * 00  * -1 \n", out)

    def test_three_digit_distances_keep_the_map_columns_aligned(self):
        out = self.explore("corridors.toml").decode()
        lines = out.split("Used time to create the distance map: ")[1].split("\n")[1:17]
        self.assertEqual(lines[0], " ".join(str(d) for d in range(135, 119, -1)) + " ")
        self.assertEqual(lines[15], " ".join("%03d" % d for d in range(0, 16)) + " ")
        self.assertEqual(lines[1], "  * " * 15 + "119 ")
        self.assertEqual({len(line) for line in lines}, {16 * 4})


class LargestGrid(unittest.TestCase):
    def test_a_grid_of_4096_cells_a_side_is_planned_and_run_to_the_goal(self):
        # Quarter-unit cells, the balls near opposite corners: the goal's cell lies beyond any
        # index of a smaller grid. A short wall across the diagonal stops the seek, which heads
        # straight on; the descent and the follow go round it, clear of it by the ball's radius.
        layout = ("start = [-400, -400]\ngoal = [400, 400]\n[grid]\ncells = 4096\n"
                  "cell_size = 0.25\n[planning]\nclearance = true\nneighbours = 8\n"
                  "[[wall]]\ncentre = [0, 0]\nsize = [20, 8]\nturn = 45\n")
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "largest.toml")
            with open(path, "w") as f:
                f.write(layout)
            done = run(EXPLORER, path)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        out = done.stdout.decode()
        self.assertEqual(len(TIMING.findall(done.stdout)), 1)
        self.assertIn("The grid has 4096 cells a side: the occupancy grid and the distance map "
                      "are printed, and the plot numbers its cells, only up to 32 a side, so "
                      "they are left out.\n", out)
        # Round the wall's end: a little longer than the straight 1131.37.
        follow = re.search(r"^The follow mode follows the path theta found, corner to corner: "
                           r"(\S+) units, (\d+) corners\.$", out, re.M)
        self.assertIsNotNone(follow, out)
        self.assertTrue(1131.4 < float(follow[1]) < 1135, follow[0])
        self.assertGreaterEqual(int(follow[2]), 3)
        self.assertIn("Each mode runs from the start until the ball enters the goal cell "
                      "(3648, 3648), ", out)
        found = outcomes(done.stdout)
        self.assertEqual(found["seek"][0], "stuck", out)
        for mode in ("descent", "follow"):
            end, passes, x, z = found[mode]
            self.assertEqual(end, "goal", f"{mode}: {found[mode]}")
            # Some 1131 units at 0.1 a pass, ending in the goal's cell, 400 to 400.25.
            self.assertTrue(11300 <= passes <= 11500, f"{mode}: {found[mode]}")
            self.assertTrue(400 <= x < 400.25 and 400 <= z < 400.25, f"{mode}: {found[mode]}")


class DemoLayout(unittest.TestCase):
    def test_prints_the_demos_grid_and_map_byte_for_byte(self):
        with DemoSession(DEMO, "layouts-demo") as demo:
            demo.wait_for_window()
            demo.close()
            self.assertEqual(demo.wait_exit(), 0)
            printed = demo.output("stdout")
        done = run(EXPLORER, os.path.join(EXAMPLES, "demo.toml"))
        self.assertEqual(done.returncode, 0)
        # Only the measured milliseconds may differ; the report follows after an empty line.
        self.assertEqual(len(TIMING.findall(printed)), 1)
        planning = TIMING.sub(rb"\1#\n", printed)
        ours = TIMING.sub(rb"\1#\n", done.stdout)
        self.assertEqual(ours[:len(planning)], planning)
        self.assertTrue(ours[len(planning):].startswith(b"\nThe follow mode follows the path"),
                        ours)


class Plots(unittest.TestCase):
    def test_writes_the_svg_and_the_png_of_the_picture(self):
        with tempfile.TemporaryDirectory() as folder:
            # Names ImageMagick would otherwise read as a format prefix, a frame selector and a
            # scene number: they are only ever the file's name.
            svg = os.path.join(folder, "svg:plot[0].svg")
            png = os.path.join(folder, "png:-plot%d.png")
            done = run(EXPLORER, os.path.join(EXAMPLES, "u-trap.toml"), "--plot", svg,
                       "--png", png)
            self.assertEqual(done.returncode, 0, done.stderr)
            self.assertEqual(sorted(os.listdir(folder)),
                             sorted(os.path.basename(p) for p in (svg, png)))
            root = ElementTree.parse(svg).getroot()
            ids = {e.get("id") for e in root.iter() if e.get("id")}
            self.assertEqual(ids, {"seek-path", "descent-path", "follow-path"})
            # Three walls, each drawn as its rectangle.
            self.assertEqual(len(root.findall("{http://www.w3.org/2000/svg}polygon")), 3)
            with open(png, "rb") as f:
                head = f.read(24)
            self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
            self.assertEqual(struct.unpack(">II", head[16:24]), (740, 978))

    def test_large_grids_leave_out_the_printed_grid_and_map_and_the_plots_numbers(self):
        # A barrier with a gap, the start and the goal on either side; numbers up to 32 a side.
        layout = ("start = [-{q}, 0]\ngoal = [{q}, 0]\n[grid]\ncells = {n}\ncell_size = 1\n"
                  "[[wall]]\ncentre = [0, -{q}]\nsize = [2, {n}]\n")
        for cells, numbered in [(32, True), (33, False), (1024, False)]:
            with self.subTest(cells=cells), tempfile.TemporaryDirectory() as folder:
                path, svg = os.path.join(folder, "big.toml"), os.path.join(folder, "big.svg")
                with open(path, "w") as f:
                    f.write(layout.format(n=cells, q=cells // 4 + 0.5))
                done = run(EXPLORER, path, "--plot", svg)
                self.assertEqual(done.returncode, 0, done.stderr)
                out = done.stdout.decode()
                self.assertEqual(len(TIMING.findall(done.stdout)), 1)
                left_out = f"The grid has {cells} cells a side: the occupancy grid and the " \
                           "distance map are printed, and the plot numbers its cells, only up " \
                           "to 32 a side, so they are left out.\n"
                self.assertEqual(left_out in out, not numbered)
                # The grid's rows of marks and the map's rows of distances.
                rows = re.findall(r"^(?:[.*SG] )+$|^(?:(?:\d\d+| *\*|-1) )+$", out, re.M)
                self.assertEqual(len(rows), 2 * cells if numbered else 0, out[:400])
                self.assertEqual(re.findall(r"^(seek|descent): ", out, re.M), ["seek", "descent"])
                root = ElementTree.parse(svg).getroot()
                numbers = [e for e in root.iter("{http://www.w3.org/2000/svg}text")
                           if re.fullmatch(r"-?\d+", e.text or "")]
                # A number on each free cell, and the legend's sample.
                self.assertEqual(len(numbers) > cells * cells / 2, numbered)
                self.assertLess(os.path.getsize(svg), 4 << 20)

    def test_an_unwritable_plot_is_reported_with_its_reason_and_exit_code_1(self):
        for option, picture in [("--plot", "/nonexistent-folder/plot.svg"),
                                ("--png", "/nonexistent-folder/plot.png")]:
            with self.subTest(option):
                done = run(EXPLORER, os.path.join(EXAMPLES, "open-floor.toml"), option, picture)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), f"layout_explorer: cannot write {picture}: "
                                 f"{os.strerror(errno.ENOENT)}\n")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    EXPLORER = os.path.abspath(sys.argv.pop(1))
    DEMO = os.path.abspath(sys.argv.pop(1))
    unittest.main()
