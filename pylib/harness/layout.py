"""The demo's own layout, read from examples/demo.toml, the file that states it for the layout
explorer (whose tests hold it to the demo's console output), so that the walls and the goal are
written down in one place."""

import math
import os
import tomllib

DEMO_LAYOUT = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "demo.toml")


def _read():
    with open(DEMO_LAYOUT, "rb") as f:
        return tomllib.load(f)


def wall_rects(layout):
    """Each wall's footprint on the floor as x0, z0, x1, z1: the box round the turned wall,
    which for the quarter turns of the demo is the wall itself."""
    rects = []
    for wall in layout.get("wall", []):
        (cx, cz), (sx, sz) = wall["centre"], wall["size"]
        turn = math.radians(wall.get("turn", 0))
        c, s = abs(math.cos(turn)), abs(math.sin(turn))
        hx, hz = (c * sx + s * sz) / 2, (s * sx + c * sz) / 2
        rects.append(tuple(round(v, 9) for v in (cx - hx, cz - hz, cx + hx, cz + hz)))
    return rects


def goal_cell_rect(layout):
    """The grid cell that holds the goal, as x0, z0, x1, z1 on the floor."""
    grid = layout.get("grid", {})
    cells, size = grid.get("cells", 8), float(grid.get("cell_size", 5.0))
    floor = -cells * size / 2
    i, j = (math.floor((v - floor) / size) for v in layout["goal"])
    return floor + i * size, floor + j * size, floor + (i + 1) * size, floor + (j + 1) * size


_DEMO = _read()
WALLS_WORLD = wall_rects(_DEMO)  # walls 0 and 1 as x0, z0, x1, z1 on the floor
GOAL_WORLD = tuple(_DEMO["goal"])  # the goal ball's x, z on the floor
GOAL_CELL_WORLD = goal_cell_rect(_DEMO)
