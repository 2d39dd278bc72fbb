#pragma once

#include <type_traits>

#include "planning/GridCell.h"
#include "planning/GridGeometry.h"

// A non-owning view of a grid's cells, stored contiguously with cell (i, j) at i·n + j, and
// its geometry. The demo's GridMap and a grid of any size both hand out one, so planning and
// motion run unchanged on either.
template <class Cell>
class GridSpan {
  public:
    GridSpan(Cell* cells, GridGeometry geometry) : cells_(cells), geometry_(geometry) {}
    // A writable view also serves where only reading is needed.
    template <class Other, class = std::enable_if_t<std::is_convertible<Other*, Cell*>::value>>
    GridSpan(const GridSpan<Other>& other) : cells_(other.cells()), geometry_(other.geometry()) {}

    const GridGeometry& geometry() const { return geometry_; }
    int32_t size() const { return geometry_.cellsPerSide; }
    bool contains(int32_t i, int32_t j) const { return geometry_.contains(i, j); }
    Cell& at(int32_t i, int32_t j) const { return cells_[i * geometry_.cellsPerSide + j]; }
    // On the grid and not blocked: a cell a ball may be steered into.
    bool isFree(int32_t i, int32_t j) const { return contains(i, j) && !at(i, j).blocked; }
    Cell* cells() const { return cells_; }

  private:
    Cell* cells_;
    GridGeometry geometry_;
};

using GridView = GridSpan<GridCell>;
using ConstGridView = GridSpan<const GridCell>;
