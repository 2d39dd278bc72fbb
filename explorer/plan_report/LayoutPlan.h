#pragma once

#include <cstdio>
#include <ostream>

#include "explorer/trajectory/FollowedPath.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "planning/GridPlanner.h"
#include "world/World.h"

// The planning stage of layout_explorer on a built world, planned by GridPlanner: the
// occupancy grid, the timing line and the distance map (the text through `text`, the map
// through `formatted`; the grid and the map only up to kMaxNumberedCells a side), the path of
// `followed` searched, then the moving modes recorded and reported. The live view runs it for every
// layout it shows, when the layout is new or an edit is done, so that its console says what the
// headless run says. Returns the plan and the runs.
//
// `planner` plans it when given: one that a caller keeps to repair the plan after edits.
PlannedLayout planAndReport(World& world, std::ostream& text, FILE* formatted,
                            const SearchMethod& followed = followedByDefault(),
                            GridPlanner* planner = nullptr);

// The plan and the followed path alone, as planAndReport makes them but silent and without the
// recorded runs: what the live view shows pass by pass while something is dragged.
PlannedLayout planQuietly(World& world, const SearchMethod& followed = followedByDefault(),
                          GridPlanner* planner = nullptr);
