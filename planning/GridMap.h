#pragma once

#include <cstdint>

#include "kit/fk_Vector.h"
#include "planning/GridGeometry.h"
#include "planning/GridSpan.h"

// The 8 × 8 occupancy grid of 5-unit cells over the floor, with each free cell's number of
// edge-neighbour steps to the goal cell. Index i runs along world x, j along world z.
constexpr int32_t kGridSize = 8;
constexpr double kCellSize = 5.0;
// So the grid covers the floor, -20 to 20 in x and z.
constexpr GridGeometry kDemoGeometry{kGridSize, kCellSize};

struct GridMap {
    // Cell (i, j) at i·8 + j, stored flat so that a view can walk all 64.
    GridCell cells[kGridSize * kGridSize];

    static bool contains(int32_t i, int32_t j) { return kDemoGeometry.contains(i, j); }
    GridCell& at(int32_t i, int32_t j) { return cells[i * kGridSize + j]; }
    const GridCell& at(int32_t i, int32_t j) const { return cells[i * kGridSize + j]; }

    GridView view() { return {cells, kDemoGeometry}; }
    ConstGridView view() const { return {cells, kDemoGeometry}; }
};

// Centre of cell (i, j), for any integers: ((i - 3)·5 - 2.5, 0, (j - 3)·5 - 2.5).
inline fk_Vector cellCenter(int32_t i, int32_t j) {
    return kDemoGeometry.cellCenter(i, j);
}

// Index of the cell column (or row) holding world coordinate c: (c + 5) / 5 + 3 truncated
// toward zero, so -25 < c < -20 still gives 0. Values far outside the grid give -1.
inline int32_t cellIndexOf(double c) {
    return kDemoGeometry.cellIndexOf(c);
}
