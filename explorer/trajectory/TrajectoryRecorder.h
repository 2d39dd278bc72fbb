#pragma once

#include <array>
#include <vector>

#include "explorer/trajectory/PlannedLayout.h"
#include "explorer/trajectory/RecordedRun.h"
#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"
#include "motion/MotionMode.h"
#include "planning/ColliderSpan.h"
#include "planning/GridMap.h"
#include "planning/SizedGrid.h"
#include "world/World.h"

// The four corners of a wall's box seen from above, from its model's placement and its
// lengths along the model's x and z, so the plot shows the walls wherever they stand.
std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, double lengthX, double lengthZ);

// The world's grid, walls' floor prints, balls and ball radius; the map still unplanned.
PlannedLayout describeWorld(const World& world);

// Runs one pass after another of `row`'s step on a fresh ball at `start`, recording its
// path, until the ball is in `goalCell`, a pass leaves it where it was, or kMaxPasses.
RecordedRun recordRun(const MotionModeRow& row, const fk_Vector& start,
                      const MotionSurroundings& around, CellIndex goalCell);

// What the moving modes steer by in t's world: the ball's radius, `walls`, t's distances and
// the goal ball's position; and the cell where their runs end, the one holding the goal ball.
MotionSurroundings surroundingsOf(const PlannedLayout& t, ColliderSpan walls);
CellIndex goalCellOf(const PlannedLayout& t);

// Runs every moving mode with the demo's motion code, each with a fresh ball at t.start, on
// the distances of t.map and against `walls`, until the ball enters the cell holding t.goal,
// stops moving or has run kMaxPasses passes; records the paths and how they ended.
void recordRuns(PlannedLayout& t, ColliderSpan walls, MotionModeList modes = {});

// Sets up the demo's scene as the program does, plans the distance map, searches the followed
// path and records every moving mode from the start position.
PlannedLayout recordTrajectories();
