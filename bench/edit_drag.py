#!/usr/bin/python3
"""A wall dragged continuously in the live view at 256 x 256 cells: passes a second and skipped
passes while the field is re-planned every pass. Not a test: figures for docs/performance.md.

    PYTHONPATH=pylib /usr/bin/python3 bench/edit_drag.py build/bench/edit_drag_bench \\
        [--cells 256] [--walls 64] [--seconds 10] [--clearance] [--zones 16] [--inflation 0.6]

Writes a seeded layout (the demo's 40-unit floor, so the first view maps it as the demo's), runs
the bench program on its own Xvfb, holds the left button on the middle wall and moves the
pointer round a circle with xdotool for the given time, releases, closes the window (discarding
the edit when asked) and prints the program's line for the passes of the drag. With --zones (seeded cost zones, 1 to 8 units a
side, costs 2 to 255) or --inflation (world units) every pass plans a least-cost field.
"""
import argparse
import math
import os
import random
import re
import tempfile
import time

from harness import DemoSession, wait_until, world_to_pixel


def layout_text(cells, walls, clearance, zones=0, inflation=0.0, seed=18):
    rng = random.Random(seed)
    lines = ["# edit_drag.py's layout: seeded walls, the dragged one in the middle.",
             "start = [-19, -19]", "goal = [19, 19]", "", "[grid]", f"cells = {cells}",
             f"cell_size = {40 / cells!r}"]
    planning = (["clearance = true"] if clearance else []) + \
        ([f"inflation = {inflation!r}"] if inflation > 0 else [])
    if planning:
        lines += ["", "[planning]"] + planning
    # The zones from a generator of their own, so that the walls stay those of a run without.
    zone_rng = random.Random(seed + 1)
    for _ in range(zones):
        lines += ["", "[[zone]]",
                  f"centre = [{zone_rng.uniform(-16, 16):.2f}, {zone_rng.uniform(-16, 16):.2f}]",
                  f"size = [{zone_rng.uniform(1, 8):.2f}, {zone_rng.uniform(1, 8):.2f}]",
                  f"turn = {zone_rng.choice([0, 20, 45, 70])}",
                  f"cost = {zone_rng.randint(2, 255)}"]
    # The middle wall is last, so that it lies on top of any other it crosses.
    for k in range(walls - 1):
        x, z = rng.uniform(-16, 16), rng.uniform(-16, 16)
        if math.hypot(x, z) < 8:
            x, z = x + 12 * (1 if x >= 0 else -1), z
        lines += ["", "[[wall]]", f"centre = [{x:.2f}, {z:.2f}]",
                  f"size = [{rng.uniform(1, 6):.2f}, {rng.uniform(0.5, 2):.2f}]",
                  f"turn = {rng.choice([0, 30, 45, 90])}"]
    lines += ["", "[[wall]]", "centre = [0, 0]", "size = [8, 2]"]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--cells", type=int, default=256)
    parser.add_argument("--walls", type=int, default=64)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--clearance", action="store_true")
    parser.add_argument("--zones", type=int, default=0)
    parser.add_argument("--inflation", type=float, default=0.0)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="edit_drag_")
    path = os.path.join(folder, "drag.toml")
    with open(path, "w") as f:
        f.write(layout_text(args.cells, args.walls, args.clearance, args.zones, args.inflation))
    try:
        with DemoSession(os.path.abspath(args.binary), "edit-drag", args=[path]) as view:
            view.wait_for_window("FK TEST - drag.toml")
            centre = world_to_pixel(0, 0)
            view.wait_for_picture(lambda image: image.kind(*centre) == "red", "the middle wall")
            view.focus()
            view.pointer_to(*centre)
            view.button_down(1)
            moves, began = 0, time.monotonic()
            while time.monotonic() - began < args.seconds:
                angle = 2 * math.pi * (time.monotonic() - began) / 4.0  # a turn in 4 s
                view.pointer_to(centre[0] + 120 * math.sin(angle),
                                centre[1] - 120 + 120 * math.cos(angle))
                moves += 1
            view.button_up(1)
            wait_until(lambda: b"-- edited in the window --" in view.output("stdout"),
                       "the drag reported")
            view.close()
            # The drag left an unsaved edit: the view asks before it closes; leave the file.
            view.answer_dialog("Unsaved edits - drag.toml", "d")
            view.wait_exit()
            line = [l for l in view.output("stdout").decode().splitlines()
                    if l.startswith("drag_passes=")][-1]
            print(f"cells={args.cells} walls={args.walls} clearance={int(args.clearance)} "
                  f"zones={args.zones} inflation={args.inflation:g} pointer_moves={moves} {line}")
            shown = re.search(r"passes_per_second=([\d.]+)", line).group(1)
            print(f"# {float(shown):.1f} passes a second while dragging")
    finally:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)


if __name__ == "__main__":
    main()
