#include "planning/search/Heuristic.h"

Heuristic::Heuristic(SearchHeuristic kind, const SearchGrid& grid, int32_t goal)
    : kind_(kind),
      diagonals_(grid.neighbours() == 8),
      stride_(grid.stride()),
      goalI_(goal / grid.stride()),
      goalJ_(goal % grid.stride()),
      scale_(grid.leastCost()),
      // A diagonal step costs 7, not 5·√2 = 7.07: counted at 5 a cell, a straight line along
      // a diagonal would overestimate it.
      euclideanScale_(grid.leastCost() * 7.0 / std::sqrt(2.0)) {
    if (kind_ == SearchHeuristic::automatic) {
        kind_ = grid.neighbours() == 8 ? SearchHeuristic::octile : SearchHeuristic::manhattan;
    }
}
