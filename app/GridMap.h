#pragma once

#include <cstdint>

#include "kit/fk_Vector.h"

// The 8 × 8 occupancy grid of 5-unit cells over the floor, with each free cell's number of
// edge-neighbour steps to the goal cell. Index i runs along world x, j along world z.
constexpr int32_t kGridSize = 8;

struct GridCell {
    int32_t distance = -1;  // steps to the goal; 0 at the goal, -1 if blocked or unreached
    bool blocked = false;   // the cell centre lies inside a wall
};

struct CellIndex {
    int32_t i = 0, j = 0;
};

struct GridMap {
    GridCell cells[kGridSize][kGridSize];

    static bool contains(int32_t i, int32_t j) {
        return i >= 0 && i < kGridSize && j >= 0 && j < kGridSize;
    }
    GridCell& at(int32_t i, int32_t j) { return cells[i][j]; }
    const GridCell& at(int32_t i, int32_t j) const { return cells[i][j]; }
};

// Centre of cell (i, j), for any integers: ((i - 3)·5 - 2.5, 0, (j - 3)·5 - 2.5).
fk_Vector cellCenter(int32_t i, int32_t j);

// Index of the cell column (or row) holding world coordinate c: (c + 5) / 5 + 3 truncated
// toward zero, so -25 < c < -20 still gives 0. Values far outside the grid give -1.
int32_t cellIndexOf(double c);
