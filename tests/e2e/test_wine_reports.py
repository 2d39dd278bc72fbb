"""The Windows layout_explorer's reports under Wine, byte for byte the Linux build's.

    test_wine_reports.py layout_explorer.exe layout_reports.exe LINUX_layout_explorer \
        all|table EMULATOR...

The table: every example, a few refused layouts, one whose run ends elsewhere when rounded at
extended precision, and seeded random layouts with turned walls, odd cell sizes and every
[planning] option, where a 32-bit build that rounded differently from the 64-bit one would mark
another cell, take another step or end a run elsewhere.

layout_reports.exe gives the report of each layout of the table from one process, which is all
that fits where 32-bit Wine is emulated (a minute a start). With `all`, every layout is also
planned by layout_explorer.exe itself, one run each. Only the timing line's number may differ,
and Windows ends its lines with CR LF.
"""

import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import end_wine_prefix, keep_wine_prefix_busy, report_as_linux, run_through_files

EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "examples")
SEED = 20261215
RANDOM_LAYOUTS = 24
# One run of a whole table under an emulated 32-bit Wine, on a busy machine.
TIMEOUT_S = 1500
EMULATED = os.environ.get("WINE_EMULATED") == "1"
KEPT_BUSY_S = 3 * 2700  # at most the time limits of the reports and the captures after them

FIXTURES = {
    "refused-start-outside.toml": "start = [30.0, 0.0]\ngoal = [7.5, 7.5]\n",
    "refused-neighbours.toml": "start = [0.5, 0.5]\ngoal = [7.5, 7.5]\n[planning]\nneighbours = 6\n",
    # Its descent slides along turned walls for all 20000 passes; a build that keeps the
    # x87 unit's extended precision (-mfpmath=387) ends it at (6.09, -29.97), not (6.03, -30.01).
    "rounding-sensitive.toml": """start = [38.988, -35.562]
goal = [-24.464, -27.629]

[grid]
cells = 16
cell_size = 5.0

[[wall]]
centre = [28.463, 20.089]
size = [14.585, 26.468]
turn = 45

[[wall]]
centre = [-11.724, 21.508]
size = [3.038, 36.319]
turn = 90

[[wall]]
centre = [9.897, -10.288]
size = [18.63, 32.058]
turn = 45
""",
}


def number(value):
    return repr(round(value, 3))


def random_layout(rng, costs):
    """A layout whose walls and balls fall anywhere on the floor, so that cell centres and
    collisions come close to walls at every angle; `costs` (a generator of its own, so that the
    walls stay those of the layouts before costs) adds inflation and cost zones to some, whose
    exponential fall-off and least-cost field must round alike too."""
    cells = rng.choice([1, 2, 5, 8, 8, 13, 16, 24, 32, 40])
    size = rng.choice([0.7, 1.0, 2.5, 3.3, 5.0, 5.0, 7.25])
    half = cells * size / 2

    def point():
        return f"[{number(rng.uniform(-half, half) * 0.98)}, {number(rng.uniform(-half, half) * 0.98)}]"

    lines = [f"start = {point()}", f"goal = {point()}", "",
             "[grid]", f"cells = {cells}", f"cell_size = {number(size)}"]
    planning = []
    clearance = rng.choice([None, "true", "false", number(rng.uniform(0, size * 1.5))])
    if clearance is not None:
        planning.append(f"clearance = {clearance}")
    if rng.random() < 0.5:
        planning.append(f"neighbours = {rng.choice([4, 8])}")
    if costs.random() < 0.4:
        planning.append(f"inflation = {number(costs.uniform(0.1, size * 4))}")
        planning.append(f"inflation_cost = {costs.randint(1, 254)}")
    elif costs.random() < 0.2:
        planning.append('field = "cost"')
    if planning:
        lines += ["", "[planning]", *planning]
    for _ in range(rng.randint(0, 7)):
        turn = rng.choice([0, 90, 45, rng.uniform(-180, 180)])
        lines += ["", "[[wall]]", f"centre = {point()}",
                  f"size = [{number(rng.uniform(0.2, half))}, {number(rng.uniform(0.2, half))}]",
                  f"turn = {number(turn)}"]
    for _ in range(costs.choice([0, 0, 1, 3])):
        lines += ["", "[[zone]]", f"centre = {point()}",
                  f"size = [{number(costs.uniform(0.2, half))}, {number(costs.uniform(0.2, half))}]",
                  f"turn = {number(costs.uniform(-180, 180))}", f"cost = {costs.randint(1, 255)}"]
    return "\n".join(lines) + "\n"


def write_table(folder):
    """Writes the table's layouts into `folder` and returns their names in order."""
    names = []
    for name in sorted(os.listdir(EXAMPLES)):
        if name.endswith(".toml"):
            shutil.copy(os.path.join(EXAMPLES, name), folder)
            names.append(name)
    for name, text in FIXTURES.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
        names.append(name)
    rng, costs = random.Random(SEED), random.Random(SEED + 1)
    for k in range(RANDOM_LAYOUTS):
        name = f"random-{k:02}.toml"
        with open(os.path.join(folder, name), "w") as f:
            f.write(random_layout(rng, costs))
        names.append(name)
    return names


def report(command, name, folder, timeout=120):
    """One layout's report as layout_reports prints it, from one run of layout_explorer."""
    code, out, err = run_through_files([*command, name], folder, timeout)
    return b"== " + name.encode() + b"\n" + out + err + b"exit %d\n" % code


class WindowsReports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="wine-reports-")
        cls.names = write_table(cls.folder)
        cls.linux = {name: report_as_linux(report([LINUX_EXPLORER], name, cls.folder))
                     for name in cls.names}
        # One Wine server for all the runs, rather than a new one for each; it outlives its
        # last program by ten minutes.
        subprocess.run([*WINESERVER, "-p600"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        if EMULATED:
            # Wine's own start-up, paid once for the reports and the captures that follow.
            keep_wine_prefix_busy(EMULATOR, KEPT_BUSY_S)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)
        # Where Wine is emulated, the first program of a new server, or of one whose programs
        # have all ended, waits many minutes for Wine's own start-up, so the server is left
        # busy, its start-up paid, to the captures that follow (which end it); elsewhere every
        # process of the prefix ends here.
        if not EMULATED:
            end_wine_prefix(EMULATOR)

    def assert_same(self, name, windows):
        if windows != self.linux[name]:
            with open(os.path.join(self.folder, name)) as f:
                self.assertEqual(windows.decode(errors="replace"), self.linux[name].decode(),
                                 f"{name} is reported otherwise on Windows:\n{f.read()}")

    def test_one_run_over_the_table_reports_each_layout_as_linux_does(self):
        started = time.monotonic()
        code, out, err = run_through_files([*EMULATOR, REPORTS_EXE, *self.names], self.folder, TIMEOUT_S)
        print(f"\nlayout_reports.exe over {len(self.names)} layouts:"
              f" {time.monotonic() - started:.0f} s", file=sys.stderr)
        self.assertEqual(code, 0, err.decode(errors="replace"))
        parts = re.split(rb"(?m)^(?=== )", report_as_linux(out))
        reports = {p.split(b"\n", 1)[0][3:].decode(): p for p in parts if p}
        self.assertEqual(list(reports), self.names)
        for name in self.names:
            with self.subTest(layout=name):
                self.assert_same(name, reports[name])

    def test_layout_explorer_exe_reports_each_layout_as_linux_does(self):
        if not EACH_RUN:
            self.skipTest("Wine is emulated here: the table's one run stands for these")
        for name in self.names:
            with self.subTest(layout=name):
                self.assert_same(name, report_as_linux(report([*EMULATOR, EXPLORER_EXE], name,
                                                         self.folder, timeout=600)))


if __name__ == "__main__":
    if len(sys.argv) < 6 or sys.argv[4] not in ("all", "table"):
        sys.exit(f"usage: {sys.argv[0]} layout_explorer.exe layout_reports.exe"
                 " LINUX_layout_explorer all|table EMULATOR...")
    EXPLORER_EXE, REPORTS_EXE, LINUX_EXPLORER = sys.argv[1:4]
    EACH_RUN = sys.argv[4] == "all"
    EMULATOR = sys.argv[5:]
    WINESERVER = [*EMULATOR[:-1], "wineserver"]  # the same prefix and settings
    sys.argv[1:] = []
    unittest.main()
