#pragma once

#include <cstdio>
#include <list>
#include <optional>
#include <ostream>
#include <queue>

#include "app/GridMap.h"
#include "app/World.h"
#include "platform/TimerServices.h"

// First-in first-out cells of the breadth-first wavefront, one allocation per queued cell.
using WavefrontQueue = std::queue<CellIndex, std::list<CellIndex>>;

// Marks every cell whose centre lies inside a wall as blocked, gives the goal cell distance 0
// and every other cell -1, and writes the grid ("* ", "S ", "G ", ". ") line by line.
// Returns the goal cell, if a free cell holds the goal ball.
std::optional<CellIndex> markOccupancy(GridMap& map, OrientedBox (&colliders)[2],
                                       const fk_Vector& start, const fk_Vector& goal,
                                       std::ostream& out);

// Breadth-first from the goal cell over the four edge neighbours: every free cell connected
// to the goal gets its step count. The queue is empty again when it returns.
void propagateWavefront(GridMap& map, WavefrontQueue& queue, CellIndex goal);

// Writes the distances as "%02d " tokens, blocked cells as " * ", one line per j.
void printDistanceMap(const GridMap& map, FILE* out);

// The whole planning stage of the start-up: occupancy grid, timed wavefront, distance map.
void planDistanceMap(GridMap& map, WavefrontQueue& queue, World& world, TimerServices& timer,
                     std::ostream& text, FILE* formatted);
