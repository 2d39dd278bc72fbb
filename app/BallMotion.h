#pragma once

#include "app/ColliderSpan.h"
#include "app/GridMap.h"
#include "app/GridView.h"
#include "app/World.h"
#include "kit/fk_Model.h"

// How far the ball moves forward each pass.
constexpr double kBallStep = 0.1;

// Turns the ball toward `target`, steps it forward and pushes it out of the walls (asked in
// order), so that it slides along a wall it runs into.
void seekStep(fk_Model& ball, double radius, ColliderSpan walls, const fk_Vector& target);

// Heads for the neighbouring cell with a smaller distance, preferring a neighbour along z;
// does nothing off the grid, on a blocked or unreached cell, or in the goal cell.
void descendStep(fk_Model& ball, double radius, ColliderSpan walls, ConstGridView grid);

// True when p lies in the grid's goal cell (distance 0), where the descent stops.
bool inGoalCell(ConstGridView grid, const fk_Vector& p);

// The demo's two moving modes on its world.
// Seeks the goal ball directly (it gets stuck behind a wall in the way).
void seekGoal(World& world);
// Descends the distance map from the start ball's cell.
void descendDistanceMap(World& world, const GridMap& map);
