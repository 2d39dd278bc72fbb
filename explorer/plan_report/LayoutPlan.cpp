#include "explorer/plan_report/LayoutPlan.h"

#include "explorer/plan_report/RunReport.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "planning/DistanceMap.h"
#include "planning/GridPlanner.h"
#include "platform/TimerServices.h"

namespace {

// The one place the tools plan a world's grid, by GridPlanner with the layout's planning
// options, each ball standing for the centre of the cell that holds it (the demo's stand on
// cell centres, a layout's need not). Returns the milliseconds the marking and the wavefront
// took.
uint32_t planField(PlannedLayout& t, World& world, GridPlanner* kept) {
    const GridView grid = t.map.view();
    const GridGeometry geometry = grid.geometry();
    TimerServices& timer = systemTimerServices();
    GridPlanner own;
    GridPlanner& planner = kept != nullptr ? *kept : own;
    const uint32_t t0 = timer.timeGetTime();
    planner.plan(grid, world.wallColliders(), geometry.centreOfCellAt(t.start),
                 geometry.centreOfCellAt(t.goal), t.planning, t.zones);
    const uint32_t ms = timer.timeGetTime() - t0;
    t.saturated = planner.saturated();
    return ms;
}

}  // namespace

PlannedLayout planAndReport(World& world, std::ostream& text, FILE* formatted,
                            const SearchMethod& followed, GridPlanner* planner) {
    PlannedLayout t = describeWorld(world);
    const uint32_t ms = planField(t, world, planner);
    // The demo's planning stage in its words: the occupancy grid, the time, the map; the grid
    // and the map only up to kMaxNumberedCells a side.
    const ConstGridView grid = t.map.view();
    const bool printed = grid.size() <= kMaxNumberedCells;
    if (printed) printOccupancy(grid, grid.geometry().centreOfCellAt(t.start), text);
    printTimingLine(text, ms);
    if (printed) {
        printDistanceMap(grid, formatted, t.printedUnit());
        std::fflush(formatted);
    }
    searchFollowedPath(t, followed);
    recordRuns(t, world.wallColliders());
    text << '\n';
    reportPlan(text, t);
    for (const RecordedRun& run : t.runs) reportRun(text, run, t.goal);
    text << std::flush;
    return t;
}

PlannedLayout planQuietly(World& world, const SearchMethod& followed, GridPlanner* planner) {
    PlannedLayout t = describeWorld(world);
    planField(t, world, planner);
    searchFollowedPath(t, followed);
    return t;
}
