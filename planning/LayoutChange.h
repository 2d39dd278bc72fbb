#pragma once

#include <vector>

#include "planning/Layout.h"

// A box of the floor with sides along x and z.
struct FloorRect {
    double left, right;  // along x
    double back, front;  // along z (Windows' headers take `near` and `far` for macros)
};

// Where one layout differs from the one before it, for a plan repaired only there: the boxes
// of the walls and zones that are in one and not the other (a moved wall gives its box before
// and after). `whole` when the change reaches everywhere: another grid, balls moved, other
// planning options, or a wall too thin to bound.
struct LayoutChange {
    bool whole = false;
    std::vector<FloorRect> areas;
};

// The change from `before` to `after`. Walls and zones are matched from both ends of their
// lists, so one moved, added or deleted anywhere gives one or two areas.
LayoutChange changeBetween(const Layout& before, const Layout& after);
