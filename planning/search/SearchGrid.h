#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "planning/GridSpan.h"
#include "planning/search/LineBits.h"

// A planned grid as the searches read it: each cell's cost, 0 where blocked, in one array
// ringed by blocked cells so that no step needs a bounds check (GridPlanner's layout). Cell
// (i, j) is at index (i + 1)·stride + j + 1: a step along i is ±stride, along j ±1.
class SearchGrid {
  public:
    // Takes the marks and costs of a planned grid and the neighbours its plan steps to (4 or
    // 8). Keeps its buffer for the next grid.
    void load(ConstGridView grid, int32_t neighbours);
    // The same from each cell's cost alone (i·n + j), 0 where blocked: a plan's copy as a
    // search on another thread keeps it, 1 byte a cell.
    void load(const uint8_t* costs, GridGeometry geometry, int32_t neighbours);
    // What a search reads of a planned cell: its cost, 0 where blocked. A plan by step counts
    // leaves every cost at 1; a cost is never 0 on a free cell.
    static uint8_t costOf(const GridCell& cell) {
        return cell.blocked ? 0 : std::max<uint8_t>(cell.cost, 1);
    }

    int32_t size() const { return geometry_.cellsPerSide; }
    int32_t stride() const { return geometry_.cellsPerSide + 2; }
    int32_t neighbours() const { return neighbours_; }
    const GridGeometry& geometry() const { return geometry_; }
    // Every index a search may hold lies below this.
    int32_t indexCount() const { return int32_t(costs_.size()); }
    const uint8_t* costs() const { return costs_.data(); }
    uint8_t cost(int32_t index) const { return costs_[size_t(index)]; }
    bool isFree(int32_t index) const { return costs_[size_t(index)] != 0; }
    // The free cells as bits a row and a column at a time, for the jump points' scans and
    // Theta*'s lines of sight; loaded only on a uniform grid.
    const LineBits& lines() const { return lines_; }

    // The least cost of a free cell (1 on a grid without one): the heuristics count every cell
    // left as this dear, so that they never overestimate.
    int32_t leastCost() const { return leastCost_; }
    // Every free cell costs 1, as the jump points and Theta* need.
    bool uniform() const { return uniform_; }

    int32_t indexOf(CellIndex c) const { return (c.i + 1) * stride() + c.j + 1; }
    CellIndex cellOf(int32_t index) const { return {index / stride() - 1, index % stride() - 1}; }

    // The steps out of `index` under the plan's rules, each as visit(next, diagonal): the edge
    // steps in GridPlanner's order (-i, +i, -j, +j), then, with 8 neighbours, the diagonals
    // whose two edge neighbours beside the step are free (never across a blocked corner).
    template <class Visit>
    void forEachStep(int32_t index, Visit visit) const {
        const int32_t s = stride();
        const uint8_t* const k = costs_.data();
        if (k[index - s]) visit(index - s, false);
        if (k[index + s]) visit(index + s, false);
        if (k[index - 1]) visit(index - 1, false);
        if (k[index + 1]) visit(index + 1, false);
        if (neighbours_ != 8) return;
        for (const int32_t di : {-s, s}) {
            if (!k[index + di]) continue;
            for (const int32_t dj : {-1, 1}) {
                if (k[index + dj] && k[index + di + dj]) visit(index + di + dj, true);
            }
        }
    }

  private:
    // Fills the bordered costs from cost(k) of cell k (i·n + j), 0 where blocked.
    template <class CostOf>
    void fill(GridGeometry geometry, int32_t neighbours, CostOf costOf);

    GridGeometry geometry_;
    int32_t neighbours_ = 4;
    int32_t leastCost_ = 1;
    bool uniform_ = true;
    std::vector<uint8_t> costs_;
    LineBits lines_;
};
