#pragma once

#include <cstdio>
#include <list>
#include <optional>
#include <ostream>
#include <queue>

#include "planning/ColliderSpan.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"
#include "platform/TimerServices.h"

// First-in first-out cells of the breadth-first wavefront, one allocation per queued cell.
using WavefrontQueue = std::queue<CellIndex, std::list<CellIndex>>;

// ---- The silent planning core: no console, usable on any grid and any list of walls.

// Marks every cell whose centre lies inside a wall as blocked (the walls asked in order) and
// gives the goal cell distance 0 and every other cell -1. Returns the goal cell, if a free cell
// that does not hold the start ball holds the goal ball. With a clearance, a free cell whose
// centre lies closer than that to a wall is blocked too (and marked inClearance), except the
// cells whose centre is the start's or the goal's.
std::optional<CellIndex> markCells(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                   const fk_Vector& goal, const PlanningOptions& options = {});

// Breadth-first from the goal cell over the four edge neighbours: every free cell connected
// to the goal gets its step count. The queue is empty again when it returns.
// With 8 neighbours, diagonal steps count one step too, taken only where both edge neighbours
// beside the step are free.
void propagateWavefront(GridView grid, WavefrontQueue& queue, CellIndex goal,
                        int32_t neighbours = 4);

// Marks the cells and, given a goal cell, fills in the distances with a queue of its own.
// Without a goal cell every distance stays -1. Returns the goal cell.
std::optional<CellIndex> planDistances(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                       const fk_Vector& goal, const PlanningOptions& options = {});

// ---- The program's planning stage: the core with its console output.

// Writes the marked grid ("* ", "S ", "G ", ". ", "+ " for a cell blocked only by the
// clearance, and "~ " for a free cell in a cost zone) line by line, each line flushed, then an
// empty line.
void printOccupancy(ConstGridView grid, const fk_Vector& start, std::ostream& out);

// markCells, then printOccupancy.
std::optional<CellIndex> markOccupancy(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                       const fk_Vector& goal, std::ostream& out,
                                       const PlanningOptions& options = {});

// Writes the distances as "%02d " tokens, blocked cells as " * " (" + " where only the
// clearance blocks them), one line per j. Where a
// distance has three digits or more, every token widens alike, so the columns stay aligned.
// A least-cost field is printed in whole `unit`s, rounded (printedDistance).
void printDistanceMap(ConstGridView grid, FILE* out, int32_t unit = 1);

// A distance as the map prints it: in whole `unit`s, rounded to the nearest (halves up); -1
// stays -1.
constexpr int32_t printedDistance(int32_t distance, int32_t unit) {
    return unit == 1 || distance < 0 ? distance
                                     : int32_t((2 * int64_t(distance) + unit) / (2 * unit));
}

// The largest distance of the map: 0 where no cell is reached.
int32_t farthestDistance(ConstGridView grid);

// The largest grid, in cells a side, whose occupancy grid and distance map the explorer prints
// and whose plot numbers every free cell with its distance and stripes every blocked cell (each
// cell then has at least 18 pixels).
constexpr int32_t kMaxNumberedCells = 32;

// The timing line of the planning stage, flushed: "Used time to create the distance map: MS".
void printTimingLine(std::ostream& text, uint32_t milliseconds);

// The timed wavefront from the goal cell, if there is one, then the timing line through
// `text` and the distance map through `formatted`.
void timeWavefront(GridView grid, WavefrontQueue& queue, std::optional<CellIndex> goal,
                   TimerServices& timer, std::ostream& text, FILE* formatted,
                   int32_t neighbours = 4);

// The whole planning stage of the start-up on any grid and list of walls, with the balls at
// `start` and `goal`: occupancy grid, timed wavefront, distance map. Returns the goal cell.
std::optional<CellIndex> printPlanningStage(GridView grid, WavefrontQueue& queue,
                                            ColliderSpan walls, const fk_Vector& start,
                                            const fk_Vector& goal, TimerServices& timer,
                                            std::ostream& text, FILE* formatted,
                                            const PlanningOptions& options = {});
