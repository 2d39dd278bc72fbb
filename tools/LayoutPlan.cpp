#include "tools/LayoutPlan.h"

#include <algorithm>
#include <cmath>

#include "app/DistanceMap.h"
#include "platform/TimerServices.h"
#include "tools/GridPlanner.h"
#include "tools/RunReport.h"
#include "tools/TrajectoryPlot.h"

namespace {

// Cells whose centre lies closer than `clearance` to a wall, and not inside one, blocked by
// the clearance alone; the start's and the goal's cells are left free. Only the cells within
// each wall's bounding box grown by the clearance are asked.
// A stand-in until the planner plans the clearance itself: it keeps the view's band and its
// toggle working meanwhile.
void markClearance(GridView grid, ColliderSpan walls, double clearance, const Layout& layout,
                   const fk_Vector& start, const fk_Vector& goal) {
    if (clearance <= 0.0) return;
    const GridGeometry& g = grid.geometry();
    const CellIndex keep[2] = {g.cellAt(start), g.cellAt(goal)};
    for (size_t k = 0; k < walls.size(); ++k) {
        const LayoutWall& w = layout.walls[k];
        const double reach = std::hypot(w.lengthX, w.lengthZ) / 2.0 + clearance;
        auto range = [&](double c, int32_t* lo, int32_t* hi) {
            *lo = std::clamp(int32_t(std::floor((c - reach + g.halfWidth()) / g.cellSize)), 0,
                             g.cellsPerSide - 1);
            *hi = std::clamp(int32_t(std::floor((c + reach + g.halfWidth()) / g.cellSize)), 0,
                             g.cellsPerSide - 1);
        };
        int32_t i0, i1, j0, j1;
        range(w.centre.x, &i0, &i1);
        range(w.centre.z, &j0, &j1);
        for (int32_t i = i0; i <= i1; ++i) {
            for (int32_t j = j0; j <= j1; ++j) {
                GridCell& cell = grid.at(i, j);
                if (cell.blocked) continue;
                if ((i == keep[0].i && j == keep[0].j) || (i == keep[1].i && j == keep[1].j)) {
                    continue;
                }
                if (walls.begin()[k].offsetTo(g.cellCenter(i, j)).dist() < clearance) {
                    cell.blocked = cell.clearance = true;
                    cell.distance = -1;
                }
            }
        }
    }
}

// The one place the tools plan a world's grid, with the layout's planning options, by
// GridPlanner; returns the milliseconds the marking and the wavefront took. Each ball stands
// for the centre of the cell that holds it (the demo's stand on cell centres, a layout's need
// not).
uint32_t planField(Trajectories& t, World& world) {
    const GridView grid = t.map.view();
    const GridGeometry geometry = grid.geometry();
    const fk_Vector start = centreOfCellAt(geometry, t.start);
    const fk_Vector goal = centreOfCellAt(geometry, t.goal);
    const double clearance = world.layout().planning.clearance;
    TimerServices& timer = systemTimerServices();
    const uint32_t t0 = timer.timeGetTime();
    GridPlanner planner;
    const std::optional<CellIndex> goalCell =
        planner.plan(grid, world.wallColliders(), start, goal);
    if (clearance > 0.0) {
        // The stand-in's band, then the wavefront again on the demo's core.
        markClearance(grid, world.wallColliders(), clearance, world.layout(), start, goal);
        GridCell* cells = grid.cells();
        for (int32_t k = 0, n = geometry.cellCount(); k < n; ++k) cells[k].distance = -1;
        if (goalCell) {
            grid.at(goalCell->i, goalCell->j).distance = 0;
            WavefrontQueue queue;
            propagateWavefront(grid, queue, *goalCell);
        }
    }
    return timer.timeGetTime() - t0;
}

}  // namespace

Trajectories planAndReport(World& world, std::ostream& text, FILE* formatted) {
    Trajectories t = describeWorld(world);
    const uint32_t ms = planField(t, world);
    // The demo's planning stage in its words: the occupancy grid, the time, the map; the grid
    // and the map only up to kMaxNumberedCells a side.
    const ConstGridView grid = t.map.view();
    const bool printed = grid.size() <= kMaxNumberedCells;
    if (printed) printOccupancy(grid, centreOfCellAt(grid.geometry(), t.start), text);
    text << "Used time to create the distance map: " << ms << '\n' << std::flush;
    if (printed) {
        printDistanceMap(grid, formatted);
        std::fflush(formatted);
    }
    recordRuns(t, world.wallColliders());
    text << '\n';
    reportPlan(text, t);
    for (const RecordedRun& run : t.runs) reportRun(text, run, t.goal);
    text << std::flush;
    return t;
}

Trajectories planQuietly(World& world) {
    Trajectories t = describeWorld(world);
    planField(t, world);
    return t;
}
