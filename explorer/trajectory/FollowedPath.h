#pragma once

#include "explorer/trajectory/PlannedLayout.h"
#include "planning/search/GridSearch.h"
#include "planning/search/SearchMethod.h"
#include "planning/search/SearchResult.h"

// The one search every plan is searched with, loaded with t's grid: its buffers, as large as
// the largest grid searched (some 25 bytes a cell), serve every search after.
GridSearch& searchOn(const PlannedLayout& t);

// The path `method` finds on a plan from the start's cell to the goal's, valid until the next
// search, by the one search above.
const SearchResult& searchPath(const PlannedLayout& t, const SearchMethod& method);

// The search method whose path the follow mode follows unless the caller chooses another:
// theta, the any-angle path (astar where costs differ between cells).
const SearchMethod& followedByDefault();

// Searches the path the follow mode follows on t's map: its corners, length and the method
// that ran go into t.
void searchFollowedPath(PlannedLayout& t, const SearchMethod& method);
