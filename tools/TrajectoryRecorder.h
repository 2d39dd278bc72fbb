#pragma once

#include <array>
#include <vector>

#include "app/ColliderSpan.h"
#include "app/GridMap.h"
#include "app/SizedGrid.h"
#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"

// How a moving mode's run ended.
enum class RunEnd {
    kGoalCell,  // the ball entered the goal cell
    kStopped,   // a pass left it where it was: pressed against a wall, or nowhere to descend
    kCap,       // still moving after kMaxPasses
};

// What the plot shows, taken from the demo's own planning and motion code: the distance map,
// the walls' outlines, the two balls and the start ball's position pass by pass in each
// moving mode.
struct Trajectories {
    SizedGrid map{kDemoGeometry};
    std::vector<std::array<fk_Vector, 4>> walls;  // corners of each wall's floor print
    fk_Vector start, goal;
    double ballRadius = 0.0;
    // Each path holds the start position and then the position after every pass, so it has
    // one point more than the passes run.
    std::vector<fk_Vector> seek;     // mode 1
    std::vector<fk_Vector> descent;  // mode 2
    RunEnd seekEnd = RunEnd::kCap, descentEnd = RunEnd::kCap;
};

// A pass that moves the ball less than this (a thousandth of its step) has the step all but
// cancelled by a wall's push, or made no step at all: the ball is stuck.
constexpr double kSeekSettled = 1e-4;
// Safety limit for either mode, far beyond what the demo's world needs.
constexpr int kMaxPasses = 20000;

// The four corners of a wall's box seen from above, from its model's placement and its
// lengths along the model's x and z, so the plot shows the walls wherever they stand.
std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, double lengthX, double lengthZ);

// Runs both moving modes with the demo's motion code, each with a fresh ball at t.start, on
// the distances of t.map and against `walls`, until the ball enters the cell holding t.goal,
// stops moving or has run kMaxPasses passes; records the paths and how they ended.
void recordRuns(Trajectories& t, ColliderSpan walls);

// Sets up the demo's scene as the program does, plans the distance map and records both
// moving modes from the start position.
Trajectories recordTrajectories();
