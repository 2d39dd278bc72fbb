/*
 * Explores a layout without a window: reads it, plans its grid, records and reports the runs, then
 * writes the plot as SVG, PNG or both. exploreLayout() drives the steps, and one Trajectories
 * object carries the data through them. planStage() has to fill its map before the runs are
 * recorded, since the descent follows the distances, and the reports and the plot come last
 * because they draw on both.
 */
#include "tools/LayoutExplorer.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/BallMotion.h"
#include "app/DemoScene.h"
#include "app/DistanceMap.h"
#include "app/SizedGrid.h"
#include "app/World.h"
#include "platform/TimerServices.h"
#include "tools/GridPlanner.h"
#include "tools/LayoutReader.h"
#include "tools/SvgToPng.h"
#include "tools/TrajectoryPlot.h"
#include "tools/TrajectoryRecorder.h"

namespace {

// The position on the floor, x and z to two decimals; the height is left out.
std::string where(const fk_Vector& p) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", p.x, p.z);
    return buffer;
}

fk_Vector centreOfCellAt(const GridGeometry& geometry, const fk_Vector& p) {
    const CellIndex c = geometry.cellAt(p);
    return geometry.cellCenter(c.i, c.j);
}

std::string cellName(CellIndex c) {
    return "(" + std::to_string(c.i) + ", " + std::to_string(c.j) + ")";
}

// One line: how the mode's run ended, where, and after how many passes. The modes' names line
// up in a column.
void reportRun(std::ostream& out, const RecordedRun& run, const fk_Vector& goal) {
    // The path must hold at least one position, even for a run that never moved, because back() is
    // undefined on an empty one.
    const size_t passes = run.passes();
    const char* const unit = passes == 1 ? "pass" : "passes";
    const fk_Vector& last = run.path.back();
    const RunEnd end = run.end;
    char named[16];
    // Pads to 8 columns with the colon counted: a name of 4 letters gets 3 spaces after its colon.
    // A longer name is cut only at the buffer's 15 characters.
    std::snprintf(named, sizeof named, "%-8s",
                  (std::string(motionMode(run.mode).name) + ":").c_str());
    const char* const mode = named;
    char line[160];
    switch (end) {
        case RunEnd::kGoalCell:
            // 60 passes count as one second, so 150 passes are reported as 2.50 s.
            std::snprintf(line, sizeof line,
                          "%s reached the goal cell after %zu %s (%.2f s at the demo's pace) "
                          "at %s",
                          mode, passes, unit, passes / 60.0, where(last).c_str());
            break;
        case RunEnd::kStopped:
            std::snprintf(line, sizeof line, "%s stuck at %s after %zu %s, %.2f from the goal",
                          mode, where(last).c_str(), passes, unit, (goal - last).dist());
            break;
        case RunEnd::kCap:
            std::snprintf(line, sizeof line,
                          "%s still moving at the cap of %zu passes, at %s, %.2f from the goal",
                          mode, passes, where(last).c_str(), (goal - last).dist());
            break;
    }
    out << line << '\n';
}

// The demo's planning stage on the tools' planner, with each ball standing for the centre of
// the cell that holds it (the demo's stand on cell centres, a layout's need not): the
// occupancy grid, the timing line and the distance map, the grid and the map only up to
// kMaxNumberedCells a side. The time covers the marking and the wavefront.
void planStage(Trajectories& t, World& world, std::ostream& text, FILE* formatted) {
    // A view into t.map, not a copy: what the planner writes here is what the runs and the reports
    // read later.
    const GridView grid = t.map.view();
    const GridGeometry geometry = grid.geometry();
    const fk_Vector start = centreOfCellAt(geometry, t.start);
    TimerServices& timer = systemTimerServices();
    GridPlanner planner;
    const uint32_t t0 = timer.timeGetTime();
    planner.plan(grid, world.wallColliders(), start, centreOfCellAt(geometry, t.goal));
    const uint32_t t1 = timer.timeGetTime();
    const bool printed = grid.size() <= kMaxNumberedCells;
    if (printed) printOccupancy(grid, start, text);
    // The unsigned difference stays right if the clock wraps between the readings: from 4294967290
    // to 4 is 10. The flush, like the one after the map, keeps the parts in order when both
    // streams end in the same place.
    text << "Used time to create the distance map: " << uint32_t(t1 - t0) << '\n' << std::flush;
    if (printed) {
        printDistanceMap(grid, formatted);
        std::fflush(formatted);
    }
}

// What the planning means for the runs, said plainly where it is not the usual case.
void reportPlan(std::ostream& out, const Trajectories& t) {
    const ConstGridView grid = t.map.view();
    if (grid.size() > kMaxNumberedCells) {
        out << "The grid has " << grid.size() << " cells a side: the occupancy grid and the "
            << "distance map are printed, and the plot numbers its cells, only up to "
            << kMaxNumberedCells << " a side, so they are left out.\n";
    }
    const CellIndex s = grid.geometry().cellAt(t.start), g = grid.geometry().cellAt(t.goal);
    if (grid.at(s.i, s.j).blocked) {
        out << "The start stands in a wall: its cell " << cellName(s)
            << " is blocked, so the descent has no distance to follow.\n";
    }
    // The cases go from the plainest cause to the least plain, so that one reason is given for the
    // missing distances: a blocked goal, then a shared cell, then a free start the wavefront did
    // not reach. A blocked start is tested apart, so both wall messages can appear.
    if (grid.at(g.i, g.j).blocked) {
        out << "The goal stands in a wall: its cell " << cellName(g)
            << " is blocked, so no cell has a distance.\n";
    } else if (s.i == g.i && s.j == g.j) {
        out << "The start and the goal share cell " << cellName(s)
            << ": the planning counts it as the start's, so no cell has a distance.\n";
    } else if (!grid.at(s.i, s.j).blocked && grid.at(s.i, s.j).distance == -1) {
        out << "The goal cell " << cellName(g) << " cannot be reached from the start's cell "
            << cellName(s) << ": the start keeps distance -1.\n";
    }
    out << "Each mode runs from the start until the ball enters the goal cell " << cellName(g)
        << ", stops moving, or reaches the cap of " << kMaxPasses << " passes.\n";
}

bool writeFile(const std::string& path, const std::string& content, std::ostream& errors) {
    std::ofstream out(path, std::ios::binary);
    out << content;
    // Closing writes out what is still buffered, so a failure there also shows in the test below.
    // A failed open leaves its mark on the stream too, and one test covers opening, writing and
    // closing.
    out.close();
    if (!out) errors << "layout_explorer: cannot write " << path << '\n';
    return bool(out);
}

}  // namespace

// Expects args.layout to come in empty, since a name already there counts as a first layout.
// Options may stand before or after the layout, and a repeated option keeps its last file name. On
// a problem it returns false at once, with what was read so far left in args.
bool parseArguments(int argc, const char* const* argv, ExplorerArguments& args,
                    std::string& problem) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--plot" || a == "--png") {
            // Only the end of the arguments counts as a missing name; the next argument is taken
            // as it stands, even with a leading dash.
            if (k + 1 == argc) {
                problem = a + " needs a file name";
                return false;
            }
            (a == "--plot" ? args.svg : args.png) = argv[++k];
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not get here: it is taken as the layout's name.
            problem = "unknown option " + a;
            return false;
        } else if (!args.layout.empty()) {
            problem = "one layout file at a time";
            return false;
        } else {
            args.layout = a;
        }
    }
    if (args.layout.empty()) problem = "no layout file given";
    return !args.layout.empty();
}

// An unreadable layout returns kExitRefused before anything is printed on `text`. A plot that
// cannot be written returns kExitNotWritten, with the whole report already out.
int exploreLayout(const ExplorerArguments& args, std::ostream& text, FILE* formatted,
                  std::ostream& errors) {
    Layout layout;
    LayoutError error;
    if (!readLayout(args.layout, layout, error)) {
        errors << error.text() << '\n';
        return kExitRefused;
    }
    DemoScene<NoViewer> scene(layout);
    // The world has to be built before it is described, planned on or asked for its wall
    // colliders.
    scene.build();
    World& world = scene.world;
    Trajectories t = describeWorld(world);
    planStage(t, world, text, formatted);
    recordRuns(t, world.wallColliders());
    text << '\n';
    reportPlan(text, t);
    for (const RecordedRun& run : t.runs) reportRun(text, run, t.goal);
    text << std::flush;

    if (args.svg.empty() && args.png.empty()) return kExitDone;
    const std::string svg = trajectorySvg(t);
    // The SVG goes first: if it fails, the PNG is not tried, while a failed PNG leaves the SVG
    // written. Both come from the same drawing.
    if (!args.svg.empty() && !writeFile(args.svg, svg, errors)) return kExitNotWritten;
    std::string problem;
    if (!args.png.empty() && !svgToPng(svg, args.png, problem)) {
        errors << "layout_explorer: " << problem << '\n';
        return kExitNotWritten;
    }
    return kExitDone;
}
