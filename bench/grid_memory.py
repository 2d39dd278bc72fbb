#!/usr/bin/python3
"""Peak resident memory of layout_explorer on large grids: the headless run and the live view
left idle, at 1024, 2048 and 4096 cells a side. Not a test: figures for docs/performance.md.

    PYTHONPATH=pylib /usr/bin/python3 bench/grid_memory.py build/explorer/layout_explorer \\
        [--cells 1024 2048 4096] [--search all] [--idle 3] [--read-again]

Each size gets a layout of 1-unit cells with three long walls and the balls in opposite corners,
planned by step counts. The headless run and the view run under /usr/bin/time -v, whose
"Maximum resident set size" is the figure; the view on its own Xvfb, closed as a window manager
closes it once it has printed its report and drawn for --idle seconds. With --read-again the
layout file is written again once the view shows it, and the view reads and plans it anew
before it idles: its peak is then that of replacing one stage by another.
"""
import argparse
import os
import re
import subprocess
import tempfile
import time

from harness import DemoSession, wait_until

TIME = "/usr/bin/time"


def layout_text(cells):
    half = cells // 2
    corner = half - 9.5
    return "\n".join([
        "# grid_memory.py's layout: three long walls between opposite corners.",
        f"start = [{-corner}, {-corner}]", f"goal = [{corner}, {corner}]", "",
        "[grid]", f"cells = {cells}", "cell_size = 1", "",
        "[[wall]]", f"centre = [0, {-half // 2}]", f"size = [{cells * 3 // 4}, 4]", "",
        "[[wall]]", f"centre = [0, {half // 2}]", f"size = [{cells * 3 // 4}, 4]", "",
        "[[wall]]", f"centre = [{half // 3}, 0]", f"size = [4, {half}]", "turn = 20", ""])


def peak_kib(report):
    with open(report) as f:
        return int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read()).group(1))


def headless(binary, layout, extra, folder):
    report = os.path.join(folder, "headless.time")
    started = time.monotonic()
    subprocess.run([TIME, "-v", "-o", report, binary, layout, *extra], check=True,
                   stdout=subprocess.DEVNULL)
    return peak_kib(report), time.monotonic() - started


def view(binary, layout, idle_s, folder, read_again=False):
    report = os.path.join(folder, "view.time")
    started = time.monotonic()
    with DemoSession(binary, "grid-memory", args=["--view", layout],
                     prefix=[TIME, "-v", "-o", report]) as session:
        # The report's last line comes after the plan, the searched path and the recorded runs.
        wait_until(lambda: session.check_running() or b"follow:" in session.output("stdout"),
                   "the view's report", timeout=600)
        session.wait_for_window(f"FK TEST - {os.path.basename(layout)}")
        shown = time.monotonic() - started
        if read_again:
            with open(layout, "a") as f:
                f.write("# written again\n")
            wait_until(lambda: session.check_running()
                       or session.output("stdout").count(b"follow:") >= 2,
                       "the report of the layout read again", timeout=600)
        time.sleep(idle_s)  # idle passes: the figure is the view's steady peak
        session.check_running()
        session.close()
        if session.wait_exit(timeout=120) != 0:
            raise SystemExit("the view did not end cleanly")
    return peak_kib(report), shown


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--cells", type=int, nargs="+", default=[1024, 2048, 4096])
    parser.add_argument("--search", help="also --search this in the headless run")
    parser.add_argument("--idle", type=float, default=3.0, help="seconds the view stays idle")
    parser.add_argument("--read-again", action="store_true",
                        help="have the view read the layout again before it idles")
    args = parser.parse_args()
    extra = ["--search", args.search] if args.search else []
    print(f"{'cells':>6} {'headless MiB':>13} {'s':>6} {'view MiB':>9} {'shown after s':>14}")
    with tempfile.TemporaryDirectory(prefix="grid_memory_") as folder:
        for cells in args.cells:
            layout = os.path.join(folder, f"grid{cells}.toml")
            with open(layout, "w") as f:
                f.write(layout_text(cells))
            run_kib, run_s = headless(args.binary, layout, extra, folder)
            view_kib, view_s = view(args.binary, layout, args.idle, folder, args.read_again)
            print(f"{cells:>6} {run_kib / 1024:>13.0f} {run_s:>6.1f} {view_kib / 1024:>9.0f} "
                  f"{view_s:>14.1f}", flush=True)


if __name__ == "__main__":
    main()
