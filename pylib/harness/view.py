"""The top view: where the floor appears in the first picture, before any camera gesture.

Names carry their units: _PX pixels of the 512 x 512 view, _WORLD world units.
"""

from .layout import GOAL_CELL_WORLD, WALLS_WORLD

SIZE_PX = 512  # the demo's window and its 3D view are 512 x 512

# The camera stands 60 above the origin looking down with a 40 degree vertical field of view,
# so a point of the plane y = 0 lands this many pixels from the picture's centre per world unit.
PIXELS_PER_UNIT = 256 / (60 * 0.36397023426620234)  # 256 / (60 * tan 20 degrees)


def world_to_pixel(x, z):
    """Where a point of the plane y = 0 appears in the top view (+x right, +z down)."""
    return 256 + x * PIXELS_PER_UNIT, 256 + z * PIXELS_PER_UNIT


def pixel_to_world(x, y):
    """Where a pixel of the top view lies on the plane y = 0: the inverse of world_to_pixel."""
    return (x - 256) / PIXELS_PER_UNIT, (y - 256) / PIXELS_PER_UNIT


def world_rect_to_pixel(x0, z0, x1, z1):
    """The floor-plane rectangle between two world corners, in pixels: x0, y0, x1, y1."""
    return world_to_pixel(x0, z0) + world_to_pixel(x1, z1)


# Where the top view shows the walls and the goal cell of the demo's layout.
WALLS_PX = [world_rect_to_pixel(*wall) for wall in WALLS_WORLD]
GOAL_CELL_PX = world_rect_to_pixel(*GOAL_CELL_WORLD)
BALL_RADIUS_PX = 2.0 * PIXELS_PER_UNIT  # the balls' radius is 2


def inside(point, box, margin=0.0):
    """True when point lies in box (x0, y0, x1, y1) grown by margin, in the box's own units."""
    x0, y0, x1, y1 = box
    return x0 - margin <= point[0] <= x1 + margin and y0 - margin <= point[1] <= y1 + margin
