#pragma once

#include <cstdio>
#include <ostream>

#include "app/World.h"
#include "tools/TrajectoryRecorder.h"

// The planning stage of layout_explorer on a built world: the occupancy grid, the timed
// wavefront and the distance map (the text through `text`, the map through `formatted`), then
// both moving modes recorded and reported. The live view runs it for every layout it shows
// when the layout is new or an edit is done, so that its console says what the headless run
// says. Returns the plan and the runs.
Trajectories planAndReport(World& world, std::ostream& text, FILE* formatted);

// The plan alone, as planAndReport makes it but silent and without the recorded runs: what the
// live view shows pass by pass while something is dragged.
Trajectories planQuietly(World& world);
