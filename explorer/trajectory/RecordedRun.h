#pragma once

#include <cstddef>
#include <vector>

#include "kit/fk_Vector.h"
#include "motion/MotionMode.h"
#include "planning/GridGeometry.h"

// How a moving mode's run ended.
enum class RunEnd {
    kGoalCell,  // the ball entered the goal cell
    kStopped,   // a pass left it where it was: pressed against a wall, or nowhere to descend
    kCap,       // still moving after kMaxPasses
    kCircling,  // at kMaxPasses, going round a few cells for its last kCirclingPasses passes
};

// A pass that moves the ball less than this (a thousandth of its step) has the step all but
// cancelled by a wall's push, or made no step at all: the ball is stuck.
constexpr double kSeekSettled = 1e-4;
// Safety limit for either mode, far beyond what the demo's world needs.
constexpr int kMaxPasses = 20000;
// A run at the cap whose last kCirclingPasses passes (10 s at the demo's pace, 60 units of
// travel) stayed within kMostCircledCells cells goes round them and gets nowhere.
constexpr int kCirclingPasses = 600;
constexpr size_t kMostCircledCells = 4;

// One moving mode's run from the start.
struct RecordedRun {
    MotionMode mode = MotionMode::kRest;
    // The start position and then the position after every pass, so one point more than the
    // passes run.
    std::vector<fk_Vector> path;
    RunEnd end = RunEnd::kCap;
    // The cells a circling run goes round, ascending by (i, j); empty for any other end.
    std::vector<CellIndex> circled;

    size_t passes() const { return path.empty() ? 0 : path.size() - 1; }
};
