#pragma once

#include <array>
#include <vector>

#include "explorer/trajectory/RecordedRun.h"
#include "kit/fk_Vector.h"
#include "motion/MotionMode.h"
#include "planning/GridMap.h"
#include "planning/GridPlanner.h"
#include "planning/Layout.h"
#include "planning/SizedGrid.h"

// A layout as planned, taken from the demo's own planning and motion code: the distance map,
// the walls' outlines, the two balls and, once recorded, the start ball's position pass by
// pass in each moving mode. The report, the plot and the live view show it.
struct PlannedLayout {
    SizedGrid map{kDemoGeometry};
    std::vector<std::array<fk_Vector, 4>> walls;  // corners of each wall's floor print
    fk_Vector start, goal;
    double ballRadius = 0.0;
    PlanningOptions planning;       // how map was planned
    bool saturated = false;         // cells of the least-cost field too far to count
    std::vector<LayoutZone> zones;  // the layout's cost zones
    // The path the follow mode follows, its corners from the start's cell to the goal's, and
    // the search method that found it; no corners when none was searched or none was found.
    std::vector<FloorPoint> followed;
    double followedLength = 0.0;             // in world units
    std::vector<int32_t> followedExpansion;  // the cells its search took, in order (i·n + j)
    const char* followedMethod = nullptr;
    std::vector<RecordedRun> runs;  // one per moving mode, in the mode table's order; empty
                                    // until recorded

    // Whether map is a least-cost field rather than step counts.
    bool plansCosts() const { return ::plansCosts(planning, zones.size()); }
    // What one printed or shown value of the map counts: a step, or on a least-cost field a
    // whole edge step over ground of cost 1 (printedDistance rounds to it).
    int32_t printedUnit() const { return plansCosts() ? GridPlanner::kEdgeStep : 1; }

    // The run of a moving mode; it must have been recorded.
    const RecordedRun& run(MotionMode mode) const;
};
