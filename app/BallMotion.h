#pragma once

#include "app/GridMap.h"
#include "app/World.h"

// How far the ball moves forward each pass.
constexpr double kBallStep = 0.1;

// Turns the start ball toward `target`, steps it forward and pushes it out of the walls,
// so that it slides along a wall it runs into.
void seekStep(World& world, const fk_Vector& target);

// Seeks the goal ball directly (it gets stuck behind a wall in the way).
void seekGoal(World& world);

// Heads for the neighbouring cell with a smaller distance, preferring a neighbour along z;
// does nothing off the grid, on a blocked or unreached cell, or in the goal cell.
void descendDistanceMap(World& world, const GridMap& map);
