#pragma once

#include <cstdint>

#include "kit/fk_Vector.h"

// Index pair of a grid cell: i along world x, j along world z.
struct CellIndex {
    int32_t i = 0, j = 0;
};

// A square grid of square cells lying on the floor plane y = 0, centred on the origin.
struct GridGeometry {
    int32_t cellsPerSide = 0;
    double cellSize = 0.0;

    constexpr double halfWidth() const { return cellsPerSide * cellSize / 2.0; }
    constexpr int32_t cellCount() const { return cellsPerSide * cellsPerSide; }
    constexpr bool contains(int32_t i, int32_t j) const {
        return i >= 0 && i < cellsPerSide && j >= 0 && j < cellsPerSide;
    }

    // Centre of cell (i, j), for any integers: ((i - o)·s - s/2, 0, (j - o)·s - s/2) with
    // o = n/2 - 1, so that the grid covers -halfWidth() to halfWidth() in x and z.
    fk_Vector cellCenter(int32_t i, int32_t j) const;

    // Index of the cell column (or row) holding coordinate c: (c + s) / s + o truncated toward
    // zero, so a coordinate up to one cell below the grid's low edge still gives 0. Values
    // far outside the grid give -1.
    int32_t cellIndexOf(double c) const;

    // The cell holding the floor point (p.x, p.z), by cellIndexOf along each axis.
    CellIndex cellAt(const fk_Vector& p) const { return {cellIndexOf(p.x), cellIndexOf(p.z)}; }

    // The centre of the cell holding p: the tools' planning takes each ball as standing there,
    // as the demo's balls do.
    fk_Vector centreOfCellAt(const fk_Vector& p) const {
        const CellIndex c = cellAt(p);
        return cellCenter(c.i, c.j);
    }

  private:
    // o above: the index whose cell's low edge is the origin, less one.
    double indexOffset() const { return cellsPerSide / 2.0 - 1.0; }
};
