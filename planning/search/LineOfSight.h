#pragma once

#include <cstdint>

#include "planning/search/SearchGrid.h"

// Whether the straight segment between the centres of two free cells stays clear: every cell
// whose square, edges and corners included, the segment meets is free. A segment through a
// corner where four cells meet thus needs all four free, so that a single diagonal step is in
// sight exactly when our corner rule allows it, and no segment slips between two blocked cells
// touching at a corner or grazes a blocked cell's corner. Exact: the crossings of the cells'
// edges are compared in whole numbers. The grid's costs must be uniform (its line bits
// loaded), as Theta*'s are.
bool lineOfSight(const SearchGrid& grid, int32_t from, int32_t to);
