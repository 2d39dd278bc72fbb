#!/usr/bin/python3
"""Theta* in builds side by side, on grid_memory.py's layouts (three long walls between opposite
corners, 1-unit cells): for each size, rounds of the headless run with `--search theta`, the
builds in turn and each round led by the next, then the live view of each build once.

    PYTHONPATH=pylib /usr/bin/python3 bench/theta_builds.py [--cells 1024 4096] [--rounds 3]
        [--no-view] NAME=BUILD [NAME=BUILD ...]

Per size and build: the median of the searched path's milliseconds (GridSearch's own timing)
and of the headless run's seconds (plan, the followed path's search, the modes' runs and the
search again), then the seconds until the view showed its layout; each beside the first
build's as a ratio. The builds must find the same path, with as many cells expanded: a
difference is reported and ends the run.
"""
import argparse
import os
import re
import statistics
import subprocess
import tempfile
import time

from grid_memory import layout_text, view

SEARCH = re.compile(
    r"search theta: path ([0-9.]+) units, (\d+) cells, expanded (\d+), ([0-9.]+) ms")


def headless(binary, layout):
    started = time.monotonic()
    out = subprocess.run([binary, layout, "--search", "theta"], check=True, capture_output=True,
                         text=True).stdout
    seconds = time.monotonic() - started
    found = SEARCH.search(out)
    if not found:
        raise SystemExit(f"{binary}: no Theta* line in its report")
    return found.group(1, 2, 3), float(found.group(4)), seconds


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+", help="NAME=BUILD: a name and a build folder")
    parser.add_argument("--cells", type=int, nargs="+", default=[1024, 4096])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--no-view", action="store_true", help="leave the live view out")
    args = parser.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    binaries = {name: os.path.join(folder, "explorer", "layout_explorer")
                for name, folder in builds}
    names = [name for name, _ in builds]
    print(f"{'cells':>6} {'build':>10} {'search ms':>10} {'ratio':>7} {'run s':>7} {'ratio':>7} "
          f"{'view s':>7} {'ratio':>7}  path, corners, expanded")
    with tempfile.TemporaryDirectory(prefix="theta_builds_") as folder:
        for cells in args.cells:
            layout = os.path.join(folder, f"grid{cells}.toml")
            with open(layout, "w") as f:
                f.write(layout_text(cells))
            search_ms = {name: [] for name in names}
            run_s = {name: [] for name in names}
            reference = None  # the first run's path, corners and cells expanded
            for r in range(args.rounds):
                for k in range(len(names)):
                    name = names[(r + k) % len(names)]
                    result, ms, seconds = headless(binaries[name], layout)
                    reference = reference or result
                    if result != reference:
                        raise SystemExit(f"{cells}²: {name} found {result}, not {reference}")
                    search_ms[name].append(ms)
                    run_s[name].append(seconds)
            shown = {}
            if not args.no_view:
                for name in names:
                    shown[name] = view(binaries[name], layout, 0.5, folder)[1]
            first = names[0]
            for name in names:
                ms, s = statistics.median(search_ms[name]), statistics.median(run_s[name])
                ms0, s0 = statistics.median(search_ms[first]), statistics.median(run_s[first])
                view_s = ""
                if shown:
                    view_s = f"{shown[name]:>7.1f} {shown[first] / shown[name]:>6.1f}×"
                print(f"{cells:>6} {name:>10} {ms:>10.1f} {ms0 / ms:>6.1f}× {s:>7.1f} "
                      f"{s0 / s:>6.1f}× {view_s}  {', '.join(reference)}", flush=True)


if __name__ == "__main__":
    main()
