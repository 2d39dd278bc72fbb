#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "planning/Layout.h"
#include "planning/search/SearchGrid.h"

// The estimate of the cost left from a cell to the goal, in GridPlanner's fixed point (an edge
// step 5, a diagonal 7, times a cell's cost), scaled by the grid's least cell cost so that the
// estimates the layout's neighbours call for never overestimate:
//   manhattan  5·(di + dj)                        exact on an open grid of 4 neighbours
//   octile     7·min(di, dj) + 5·|di − dj|        exact on an open grid of 8 neighbours
//   euclidean  7/√2 · √(di² + dj²), rounded down  a straight line, at the diagonal's 7/√2 a cell
//   zero       0                                  A* becomes Dijkstra's search
// Manhattan with 8 neighbours overestimates a diagonal's 7 as 10: A* may then return a dearer
// path, as a learner choosing it should see.
class Heuristic {
  public:
    Heuristic(SearchHeuristic kind, const SearchGrid& grid, int32_t goal);

    int32_t operator()(int32_t cell) const {
        const int32_t di = std::abs(cell / stride_ - goalI_);
        const int32_t dj = std::abs(cell % stride_ - goalJ_);
        switch (kind_) {
            case SearchHeuristic::manhattan:
                return scale_ * 5 * (di + dj);
            case SearchHeuristic::euclidean:
                return int32_t(euclideanScale_ * std::sqrt(double(di) * di + double(dj) * dj));
            case SearchHeuristic::zero:
                return 0;
            default: {
                const int32_t low = di < dj ? di : dj, high = di < dj ? dj : di;
                return scale_ * (7 * low + 5 * (high - low));
            }
        }
    }

    // Whether the estimate never falls by more than a step costs: all but Manhattan with 8
    // neighbours (a diagonal step lowers it by 10, and may cost 7).
    bool consistent() const { return kind_ != SearchHeuristic::manhattan || !diagonals_; }

  private:
    SearchHeuristic kind_;
    bool diagonals_;
    int32_t stride_, goalI_, goalJ_, scale_;
    double euclideanScale_;
};
