#pragma once

#include <vector>

#include "planning/GridSpan.h"

// The cells of a grid whose size is chosen at run time, for tools that plan other layouts.
class SizedGrid {
  public:
    explicit SizedGrid(GridGeometry geometry)
        : geometry_(geometry), cells_(size_t(geometry.cellCount())) {}

    GridView view() { return {cells_.data(), geometry_}; }
    ConstGridView view() const { return {cells_.data(), geometry_}; }

  private:
    GridGeometry geometry_;
    std::vector<GridCell> cells_;
};
