/*
 * Turns a planned layout and its recorded runs into lines of console text. reportPlan reads the
 * grid, the planning options and the followed path, and adds a line for each condition that makes
 * the runs unusual before it says when a run ends. reportRun handles one run, worded by its
 * RunEnd. Both only read the layout and the run, and write to the stream they are given.
 */
#include "explorer/plan_report/RunReport.h"

#include <cstdio>
#include <string>

#include "explorer/trajectory/CircledCellsText.h"
#include "explorer/trajectory/FloorPointText.h"
#include "explorer/trajectory/TrajectoryPlot.h"

namespace {

// The height is left out: a point at x 1.5, z -2 is written as (1.50, -2.00).
std::string where(const fk_Vector& p) {
    return floorPointText(p, [](double v) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.2f", v);
        return std::string(buffer);
    });
}

std::string cellName(CellIndex c) {
    return "(" + std::to_string(c.i) + ", " + std::to_string(c.j) + ")";
}

}  // namespace

// One line: how the mode's run ended, where, and after how many passes. The modes' names line
// up in a column.
void reportRun(std::ostream& out, const RecordedRun& run, const fk_Vector& goal,
               MotionModeList modes) {
    // The path holds the start as well, so 91 points are 90 passes, shown below as 1.50 s at 60
    // passes a second.
    const size_t passes = run.passes();
    const char* const unit = passes == 1 ? "pass" : "passes";
    // Needs at least one point in the path; ModeRun puts the start there before any pass.
    const fk_Vector& last = run.path.back();
    const RunEnd end = run.end;
    char named[16];
    // A five-letter name and its colon take six places and get two spaces; a name of eight letters
    // or more pushes the rest of its line to the right.
    std::snprintf(named, sizeof named, "%-8s",
                  (std::string(modes.at(run.mode).name) + ":").c_str());
    const char* const mode = named;
    char line[256];
    switch (end) {
        case RunEnd::kGoalCell:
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
        // ModeRun gives this end only with at least one circled cell, so the text has cells to
        // name.
        case RunEnd::kCircling:
            std::snprintf(line, sizeof line,
                          "%s circling %s at the cap of %zu passes, at %s, %.2f from the goal",
                          mode, circledCellsText(run.circled).c_str(), passes, where(last).c_str(),
                          (goal - last).dist());
            break;
    }
    out << line << '\n';
}

// What the planning means for the runs, said plainly where it is not the usual case.
void reportPlan(std::ostream& out, const PlannedLayout& t) {
    const ConstGridView grid = t.map.view();
    if (grid.size() > kMaxNumberedCells) {
        out << "The grid has " << grid.size() << " cells a side: the occupancy grid and the "
            << "distance map are printed, and the plot numbers its cells, only up to "
            << kMaxNumberedCells << " a side, so they are left out.\n";
    }
    const CellIndex s = grid.geometry().cellAt(t.start), g = grid.geometry().cellAt(t.goal);
    // Tested apart from the goal's chain below, so a start and a goal both in walls get a line
    // each.
    if (grid.at(s.i, s.j).blocked) {
        out << "The start stands in a wall: its cell " << cellName(s)
            << " is blocked, so the descent has no distance to follow.\n";
    }
    // The order matters: a blocked goal comes first, then a shared cell, and only then a start
    // left at distance -1, so one cause is not reported twice. That last test leaves out a blocked
    // start, which already has its line.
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
    if (t.plansCosts()) {
        // The brackets name what made the costs: zones with an inflation of 0.5 give "zones,
        // inflation", and a layout with neither gives field = "cost".
        out << "The distance map is a least-cost field (" << (t.zones.empty() ? "" : "zones")
            << (!t.zones.empty() && t.planning.inflation > 0.0 ? ", " : "")
            << (t.planning.inflation > 0.0 ? "inflation" : "")
            << (t.zones.empty() && t.planning.inflation == 0.0 ? "field = \"cost\"" : "")
            << "): each cell holds the least cost of a way to the goal cell, printed in edge "
               "steps over ground of cost 1, and the descent heads for the cheapest neighbour.\n";
        if (t.saturated) {
            out << "Some cells lie farther from the goal than the field can count (over "
                << GridPlanner::kLargestValue / GridPlanner::kEdgeStep
                << " edge steps of cost 1): they are left unreached.\n";
        }
    }
    // A null method means no path was searched; a method without corners means a search ran and
    // found nothing.
    if (t.followedMethod != nullptr) {
        char line[256];
        if (t.followed.empty()) {
            std::snprintf(line, sizeof line,
                          "The follow mode has no path to follow: %s found none, so it stays.\n",
                          t.followedMethod);
        } else {
            std::snprintf(line, sizeof line,
                          "The follow mode follows the path %s found, corner to corner: %.2f "
                          "units, %zu corners.\n",
                          t.followedMethod, t.followedLength, t.followed.size());
        }
        out << line;
    }
    out << "Each mode runs from the start until the ball enters the goal cell " << cellName(g)
        << ", stops moving, or reaches the cap of " << kMaxPasses << " passes.\n";
}
