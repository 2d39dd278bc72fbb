#include "tools/LayoutPlan.h"

#include "app/DistanceMap.h"
#include "platform/TimerServices.h"
#include "tools/GridPlanner.h"
#include "tools/RunReport.h"
#include "tools/TrajectoryPlot.h"

namespace {

// The demo's planning stage on the tools' planner, with each ball standing for the centre of
// the cell that holds it (the demo's stand on cell centres, a layout's need not): the
// occupancy grid, the timing line and the distance map, the grid and the map only up to
// kMaxNumberedCells a side. The time covers the marking and the wavefront.
void planStage(Trajectories& t, World& world, std::ostream& text, FILE* formatted) {
    const GridView grid = t.map.view();
    const GridGeometry geometry = grid.geometry();
    const fk_Vector start = centreOfCellAt(geometry, t.start);
    TimerServices& timer = systemTimerServices();
    GridPlanner planner;
    const uint32_t t0 = timer.timeGetTime();
    planner.plan(grid, world.wallColliders(), start, centreOfCellAt(geometry, t.goal), t.planning);
    const uint32_t t1 = timer.timeGetTime();
    const bool printed = grid.size() <= kMaxNumberedCells;
    if (printed) printOccupancy(grid, start, text);
    text << "Used time to create the distance map: " << uint32_t(t1 - t0) << '\n' << std::flush;
    if (printed) {
        printDistanceMap(grid, formatted);
        std::fflush(formatted);
    }
}

}  // namespace

Trajectories planAndReport(World& world, std::ostream& text, FILE* formatted) {
    Trajectories t = describeWorld(world);
    planStage(t, world, text, formatted);
    recordRuns(t, world.wallColliders());
    text << '\n';
    reportPlan(text, t);
    for (const RecordedRun& run : t.runs) reportRun(text, run, t.goal);
    text << std::flush;
    return t;
}
