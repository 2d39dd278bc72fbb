#pragma once

#include <cstdint>
#include <vector>

#include "planning/GridSpan.h"
#include "planning/Layout.h"
#include "planning/search/SearchGrid.h"
#include "planning/search/SearchMethod.h"
#include "planning/search/SearchResult.h"
#include "planning/search/SearchWorkspace.h"

// The searches on a planned grid, as a tool calls them: load the grid once, then search it
// with any method of kSearchMethods as often as wanted. Every buffer, the result's lists too,
// is kept from one search to the next, so that the live view can search again every pass.
class GridSearch {
  public:
    // The marks and costs of a grid planned by GridPlanner, with its neighbours (4 or 8).
    void load(ConstGridView grid, int32_t neighbours);
    // The same from each cell's cost alone, 0 where blocked (SearchGrid::load).
    void load(const uint8_t* costs, GridGeometry geometry, int32_t neighbours);

    // Searches from the start's cell to the goal's with `method` (astar in its place when it
    // needs uniform costs and the grid has none) and returns what it found, valid until the
    // next search. A blocked start or goal cell has no path; a start on the goal's cell has
    // the path of that one cell.
    const SearchResult& run(const SearchMethod& method, CellIndex start, CellIndex goal,
                            SearchHeuristic heuristic = SearchHeuristic::automatic);

    const SearchGrid& grid() const { return grid_; }

  private:
    // The buffers grown to the grid loaded.
    void prepare();
    // The path from the parents, its corners, cost and length; the expansion as i·n + j.
    void trace(const SearchMethod& method, int32_t start, int32_t goal);
    void listExpansion();

    SearchGrid grid_;
    SearchWorkspace workspace_;
    SearchResult result_;
    std::vector<int32_t> path_;  // the path's grid indices, goal first, then start first
};
