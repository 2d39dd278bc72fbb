#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "planning/Layout.h"
#include "planning/search/SearchGrid.h"
#include "planning/search/SearchWorkspace.h"

// One search: from the start's cell to the goal's, both free, as indices of the grid.
struct SearchRequest {
    int32_t start, goal;
    SearchHeuristic heuristic;
};

// A search method's function: fills the workspace's values, parents and expansion order, the
// start its own parent, and says whether it reached the goal. Following the parents from the
// goal leads to the start through cells in a straight or diagonal line of each other, or for
// an any-angle method in line of sight (LineOfSight.h).
using SearchFunction = bool (*)(const SearchGrid&, const SearchRequest&, SearchWorkspace&);

// One row of the table of methods: a new method is a row and its function.
struct SearchMethod {
    const char* name;       // as the command line and the report name it
    const char* minimises;  // what its path is the least of: "steps", "cost", "length", or
                            // "nothing" where it gives no such promise
    // Its function assumes every free cell costs 1; on a grid where costs differ, astar runs
    // in its place, with `fallback` to say so.
    bool needsUniformCosts;
    const char* fallback;
    bool anyAngle;  // the path's corners are joined by segments, not steps
    SearchFunction run;
    // 0xRRGGBB of its path in pictures: never a wall's red, a ball's green or blue, the
    // floor's yellow, nor a motion mode's orange or purple.
    uint32_t colour;
};

bool breadthFirstSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w);
bool dijkstraSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w);
bool aStarSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w);
bool greedySearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w);
bool jumpPointSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w);
bool thetaStarSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w);

// The methods, in the order the report lists them.
inline constexpr SearchMethod kSearchMethods[] = {
    {"bfs", "steps", false, nullptr, false, breadthFirstSearch, 0x546e7a},
    {"dijkstra", "cost", false, nullptr, false, dijkstraSearch, 0x00897b},
    {"astar", "cost", false, nullptr, false, aStarSearch, 0x3949ab},
    {"greedy", "nothing", false, nullptr, false, greedySearch, 0x9e9d24},
    {"jps", "cost", true, "costs differ between cells, so jump points fall back to astar", false,
     jumpPointSearch, 0x6d4c41},
    {"theta", "length", true, "costs differ between cells, so any-angle paths fall back to astar",
     true, thetaStarSearch, 0xf06292},
};
constexpr size_t kSearchMethodCount = sizeof kSearchMethods / sizeof kSearchMethods[0];

// The row of that name, or nullptr.
const SearchMethod* findSearchMethod(std::string_view name);

// The names in the table's order, joined by ", " with " or " before the last: for messages.
std::string searchMethodNames();
