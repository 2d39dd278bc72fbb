#pragma once

#include <array>
#include <vector>

#include "app/GridMap.h"
#include "kit/fk_Vector.h"

// What the plot shows, taken from the demo's own world and motion code: the distance map,
// the walls' outlines, the two balls and the start ball's position pass by pass in each
// moving mode.
struct Trajectories {
    GridMap map;
    std::array<std::array<fk_Vector, 4>, 2> walls;  // corners of each wall's floor print
    fk_Vector start, goal;
    double ballRadius = 0.0;
    // Each path holds the start position and then the position after every pass, so it has
    // one point more than the passes run.
    std::vector<fk_Vector> seek;     // mode 1, until the ball stops advancing
    std::vector<fk_Vector> descent;  // mode 2, until the ball is in the goal cell
};

// A seek pass that moves the ball less than this (a thousandth of its step) has the step
// all but cancelled by a wall's push: the ball is stuck.
constexpr double kSeekSettled = 1e-4;
// Safety limit for either mode, far beyond what the demo's world needs.
constexpr int kMaxPasses = 20000;

// Sets up the demo's scene as the program does, plans the distance map and runs both moving
// modes headless from the start position, each in a freshly set-up world.
Trajectories recordTrajectories();
