#pragma once

#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"
#include "planning/ColliderSpan.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"

// How far the ball moves forward each pass.
constexpr double kBallStep = 0.1;

// Turns the ball toward `target`, steps it forward and pushes it out of the walls (asked in
// order), so that it slides along a wall it runs into.
void seekStep(fk_Model& ball, double radius, ColliderSpan walls, const fk_Vector& target);

// Heads for the neighbouring cell with a smaller distance, preferring a neighbour along z,
// then along x, then (with 8 neighbours) a diagonal one whose two edge neighbours beside the
// step are free; does nothing off the grid, on a blocked or unreached cell, or in the goal
// cell. On a least-cost field (leastCost) it heads for the neighbour with the least value
// below its cell's instead, ties going to the first in the same order.
void descendStep(fk_Model& ball, double radius, ColliderSpan walls, ConstGridView grid,
                 int32_t neighbours = 4, bool leastCost = false);

// True when p lies in the grid's goal cell (distance 0), where the descent stops.
bool inGoalCell(ConstGridView grid, const fk_Vector& p);

// A searched path as the ball follows it: its corners from the start's cell to the goal's.
struct PathCorners {
    const FloorPoint* points = nullptr;
    size_t count = 0;
};

// What a moving ball steers by: its radius, the walls that push it out (asked in order), the
// planned grid, where the goal ball stands and the path a search found.
struct MotionSurroundings {
    double radius;
    ColliderSpan walls;
    ConstGridView grid;
    fk_Vector goal;
    int32_t neighbours = 4;  // that the map was planned with: 4 or 8
    bool leastCost = false;  // the map is a least-cost field rather than step counts
    PathCorners path = {};   // none when no search was made or it found none
};

// The moving modes' passes, as the mode table holds them.
// Seeks the goal ball directly (it gets stuck behind a wall in the way).
void seekGoalStep(fk_Model& ball, const MotionSurroundings& around);
// Descends the distance map from the ball's cell.
void descendMapStep(fk_Model& ball, const MotionSurroundings& around);
// Follows the path's corners: heads for the end of the segment nearest the ball (the next
// corner once that end is within a step), sliding along a wall it runs into; with no path it
// stays.
void followPathStep(fk_Model& ball, const MotionSurroundings& around);
