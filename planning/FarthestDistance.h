#pragma once

#include <cstdint>
#include <vector>

#include "planning/CellRect.h"
#include "planning/GridSpan.h"

// The largest distance of a grid, as farthestDistance gives it, kept after a change to some of
// its cells without reading the rest: the largest of each block of 32 × 32 cells is kept, and
// only the blocks a change reaches are read again.
class FarthestDistance {
  public:
    // Reads the whole grid.
    void reset(ConstGridView grid);
    // Reads again the blocks holding a cell of `cells`, which are all that changed since.
    void update(ConstGridView grid, const CellRect& cells);
    int32_t value() const { return value_; }

  private:
    static constexpr int32_t kBlock = 32;
    void readBlock(ConstGridView grid, int32_t bi, int32_t bj);

    int32_t blocksPerSide_ = 0;
    std::vector<int32_t> blockMax_;
    int32_t value_ = 0;
};
