"""layout_explorer --search: one line per method after the report, in a form scripts read, in
the table's order for `all` and in the order given for a list; a method that cannot serve the
grid says so on a line before its own; an unknown method is refused with one line and exit
code 2. In the view, I shows the searches' panel and V replays the expansion cell by cell.

usage: test_search.py PATH_TO_layout_explorer [unittest args]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import TIMEOUT_S, DemoSession, check_no_sanitizer_report, wait_until

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")
METHODS = ["bfs", "dijkstra", "astar", "greedy", "jps", "theta"]

# The result line, the only line of a method that starts with its name and "path" or "no path".
RESULT = re.compile(
    r"^search (?P<method>\w+): (?:path (?P<length>\d+\.\d\d) units, (?P<cells>\d+) cells, "
    r"|no path, )expanded (?P<expanded>\d+), (?P<ms>\d+\.\d\d\d) ms$")
NOTE = re.compile(r"^search (?P<method>\w+): costs differ between cells, so .* fall back to "
                  r"astar$")


def explore(*args):
    done = subprocess.run([EXPLORER, *args], stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=TIMEOUT_S * 4)
    check_no_sanitizer_report(done.stderr)
    return done


def searches(stdout):
    """The search lines after the report: [(method, length or None, cells, expanded)], and the
    methods whose fallback notes came, each checked to stand just before its method's line."""
    lines = stdout.decode().splitlines()
    first = next(k for k, line in enumerate(lines) if line.startswith("search "))
    results, notes = [], []
    noted = None
    for line in lines[first:]:
        note = NOTE.match(line)
        if note:
            notes.append(note["method"])
            noted = note["method"]
            continue
        m = RESULT.match(line)
        assert m, f"not a search line: {line!r}"
        assert noted in (None, m["method"]), f"{noted}'s note before {m['method']}'s line"
        noted = None
        length = float(m["length"]) if m["length"] else None
        results.append((m["method"], length, int(m["cells"] or 0), int(m["expanded"])))
    return results, notes


class Search(unittest.TestCase):
    def run_search(self, layout, methods):
        done = explore(os.path.join(EXAMPLES, layout), "--search", methods)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stderr, b"")
        self.assertIn(b"descent:", done.stdout)  # the usual report comes first
        return searches(done.stdout)

    def test_all_prints_one_line_per_method_in_the_tables_order(self):
        # u-trap: every cell costs 1; swamp: a cost zone, where jps and theta fall back.
        for layout, fallbacks in [("u-trap.toml", []), ("swamp.toml", ["jps", "theta"])]:
            with self.subTest(layout):
                results, notes = self.run_search(layout, "all")
                self.assertEqual([r[0] for r in results], METHODS)
                self.assertEqual(notes, fallbacks)
                by = {r[0]: r for r in results}
                # The least-cost methods agree; theta is never longer than astar.
                self.assertEqual(by["dijkstra"][1:3], by["astar"][1:3])
                self.assertEqual(by["jps"][1:3], by["astar"][1:3])
                self.assertLessEqual(by["theta"][1], by["astar"][1])
                if not fallbacks:
                    self.assertLess(by["theta"][1], by["astar"][1])
                    self.assertLess(by["theta"][2], by["astar"][2])  # its corners alone

    def test_a_list_keeps_its_order_and_an_unreachable_goal_has_no_path(self):
        results, _ = self.run_search("walled-in-goal.toml", "theta,bfs,theta")
        self.assertEqual([(r[0], r[1]) for r in results],
                         [("theta", None), ("bfs", None), ("theta", None)])
        self.assertGreater(results[1][3], 0)

    def test_a_picture_with_searches_draws_them_instead_of_the_motions(self):
        folder = tempfile.mkdtemp(prefix="search-plot-")
        self.addCleanup(shutil.rmtree, folder, True)
        svg, png = os.path.join(folder, "s.svg"), os.path.join(folder, "s.png")
        done = explore(os.path.join(EXAMPLES, "u-trap.toml"), "--search", "astar,theta",
                       "--plot", svg, "--png", png)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(svg) as f:
            picture = f.read()
        for drawn in ['id="astar-search"', 'id="theta-search"', "cells astar expanded"]:
            self.assertIn(drawn, picture)
        self.assertNotIn("seek-path", picture)
        with open(png, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_a_picture_draws_where_a_method_finds_no_path(self):
        folder = tempfile.mkdtemp(prefix="search-plot-")
        self.addCleanup(shutil.rmtree, folder, True)
        png = os.path.join(folder, "s.png")
        done = explore(os.path.join(EXAMPLES, "walled-in-goal.toml"), "--search", "all",
                       "--png", png)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(png, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")

    def test_an_unknown_method_is_refused_with_one_line_and_exit_code_2(self):
        demo = os.path.join(EXAMPLES, "demo.toml")
        expected = ("layout_explorer: unknown search method \"dfs\"; expected all or a "
                    "comma-separated list of bfs, dijkstra, astar, greedy, jps or theta")
        for args, line in [
            ([demo, "--search", "astar,dfs"], expected),
            ([demo, "--search", "dfs"], expected),
            ([demo, "--search"], "layout_explorer: --search needs all or a comma-separated "
                                 "list of bfs, dijkstra, astar, greedy, jps or theta"),
            (["--view", demo, "--search", "all"], "layout_explorer: --view shows the layout in "
             "a window; --plot, --png and --search are for the run without it"),
        ]:
            with self.subTest(args):
                done = explore(*args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stdout, b"")
                self.assertEqual(done.stderr.decode().splitlines()[0], line)


def expanded_pixels(image):
    """How many pixels wear the expanded layer's lilac to indigo: bluer and redder than green,
    which neither the field's teal, the floor, the walls nor the balls are."""
    count = 0
    for y in range(0, image.height, 2):
        for x in range(0, image.width, 2):
            r, g, b = image.pixel(x, y)
            count += b > g + 12 and r > g + 4
    return count


def panel_shown(image):
    """The panel's dark box in the top right corner, over the field."""
    r, g, b = image.pixel(image.width - 20, 20)
    return max(r, g, b) < 70


class SearchView(unittest.TestCase):
    def test_the_panel_shows_and_hides_and_the_expansion_grows_cell_by_cell(self):
        folder = tempfile.mkdtemp(prefix="search-view-")
        self.addCleanup(shutil.rmtree, folder, True)
        layout = shutil.copy(os.path.join(EXAMPLES, "u-trap.toml"), folder)
        with DemoSession(EXPLORER, "search-view", args=["--view", layout]) as view:
            view.wait_for_window("FK TEST - u-trap.toml")
            first = view.wait_for_picture(lambda image: image.kind(256, 400) != "dark",
                                          "the first picture")
            view.focus()
            self.assertFalse(panel_shown(first))
            self.assertEqual(expanded_pixels(first), 0)
            view.xdotool("key", "i")
            view.wait_for_picture(panel_shown, "the searches' panel")
            view.xdotool("key", "i")
            view.wait_for_picture(lambda image: not panel_shown(image), "the panel hidden")

            # The replay: some cells taken, more later, then all of them.
            counts = []

            def whole():
                counts.append(expanded_pixels(view.screenshot()))
                return len(counts) > 2 and counts[-1] == counts[-2] == counts[-3] > 0
            view.xdotool("key", "v")
            view.wait_for_picture(lambda image: expanded_pixels(image) > 0, "the first cells")
            wait_until(whole, "the whole expansion", TIMEOUT_S)
            self.assertTrue(any(0 < c < counts[-1] * 0.7 for c in counts), counts)
            self.assertEqual(counts, sorted(counts))
            view.close()
            self.assertEqual(view.wait_exit(), 0)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    EXPLORER = os.path.abspath(sys.argv.pop(1))
    unittest.main()
