#pragma once

#include <array>
#include <vector>

#include "planning/ColliderSpan.h"
#include "planning/GridMap.h"
#include "motion/MotionMode.h"
#include "planning/SizedGrid.h"
#include "world/World.h"
#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"

// How a moving mode's run ended.
enum class RunEnd {
    kGoalCell,  // the ball entered the goal cell
    kStopped,   // a pass left it where it was: pressed against a wall, or nowhere to descend
    kCap,       // still moving after kMaxPasses
};

// One moving mode's run from the start.
struct RecordedRun {
    MotionMode mode = MotionMode::kRest;
    // The start position and then the position after every pass, so one point more than the
    // passes run.
    std::vector<fk_Vector> path;
    RunEnd end = RunEnd::kCap;

    size_t passes() const { return path.empty() ? 0 : path.size() - 1; }
};

// What the plot shows, taken from the demo's own planning and motion code: the distance map,
// the walls' outlines, the two balls and the start ball's position pass by pass in each
// moving mode.
struct Trajectories {
    SizedGrid map{kDemoGeometry};
    std::vector<std::array<fk_Vector, 4>> walls;  // corners of each wall's floor print
    fk_Vector start, goal;
    double ballRadius = 0.0;
    PlanningOptions planning;       // how t.map was planned
    std::vector<RecordedRun> runs;  // one per moving mode, in the mode table's order

    // The run of a moving mode; it must have been recorded.
    const RecordedRun& run(MotionMode mode) const;
};

// A pass that moves the ball less than this (a thousandth of its step) has the step all but
// cancelled by a wall's push, or made no step at all: the ball is stuck.
constexpr double kSeekSettled = 1e-4;
// Safety limit for either mode, far beyond what the demo's world needs.
constexpr int kMaxPasses = 20000;

// The four corners of a wall's box seen from above, from its model's placement and its
// lengths along the model's x and z, so the plot shows the walls wherever they stand.
std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, double lengthX, double lengthZ);

// The world's grid, walls' floor prints, balls and ball radius; the map still unplanned.
Trajectories describeWorld(const World& world);

// Runs one pass after another of `row`'s step on a fresh ball at `start`, recording its
// path, until the ball is in `goalCell`, a pass leaves it where it was, or kMaxPasses.
RecordedRun recordRun(const MotionModeRow& row, const fk_Vector& start,
                      const MotionSurroundings& around, CellIndex goalCell);

// What the moving modes steer by in t's world: the ball's radius, `walls`, t's distances and
// the goal ball's position; and the cell where their runs end, the one holding the goal ball.
MotionSurroundings surroundingsOf(const Trajectories& t, ColliderSpan walls);
CellIndex goalCellOf(const Trajectories& t);

// Runs every moving mode with the demo's motion code, each with a fresh ball at t.start, on
// the distances of t.map and against `walls`, until the ball enters the cell holding t.goal,
// stops moving or has run kMaxPasses passes; records the paths and how they ended.
void recordRuns(Trajectories& t, ColliderSpan walls);

// Sets up the demo's scene as the program does, plans the distance map and records both
// moving modes from the start position.
Trajectories recordTrajectories();
