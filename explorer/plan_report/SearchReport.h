#pragma once

#include <ostream>
#include <vector>

#include "explorer/trajectory/PlannedLayout.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "planning/search/SearchMethod.h"

// `layout_explorer --search`: each method searched from the start's cell to the goal's on the
// planned grid, one line each in a form scripts can read (docs/layout-format.md):
//   search astar: path 57.31 units, 44 cells, expanded 312, 0.041 ms
//   search jps: no path, expanded 1204, 0.210 ms
// A method that cannot serve the grid says so on a line of its own before its line. With
// `kept`, each method's result is kept there too, for the plot, so that none is searched twice.
void reportSearches(std::ostream& out, const PlannedLayout& t,
                    const std::vector<const SearchMethod*>& methods,
                    std::vector<PlottedSearch>* kept = nullptr);
