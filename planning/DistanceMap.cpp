/*
 * Marks a grid's cells against a list of walls, spreads step counts outward from the goal cell
 * through the free ones, and prints both stages. The marking has to come first: the wavefront
 * takes its 0 in the goal cell as the seed and its -1 as the sign of a free cell not yet reached.
 * The grid's cells carry the state between the steps, so the distance is result and visited mark
 * at once. The planning stage prints the occupancy before the clock starts, so the reported time
 * covers the search alone.
 */
#include "planning/DistanceMap.h"

#include <algorithm>

std::optional<CellIndex> markCells(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                   const fk_Vector& goal, const PlanningOptions& options) {
    // Squared once, so the offsets below compare by dist2() without a root; with a clearance of 0
    // the second pass over the walls is skipped.
    const double clearance2 = options.clearance * options.clearance;
    std::optional<CellIndex> goalCell;
    for (int32_t j = 0; j < grid.size(); ++j) {
        for (int32_t i = 0; i < grid.size(); ++i) {
            GridCell& cell = grid.at(i, j);
            // Only these three marks are reset; cost and zoneCost keep whatever the grid held
            // before.
            cell.distance = -1;
            cell.blocked = false;
            cell.inClearance = false;
            const fk_Vector p = grid.geometry().cellCenter(i, j);
            for (OrientedBox& wall : walls) {
                // Each wall overwrites the answer of the one before, so without the break a later
                // wall that misses the centre would free the cell again.
                cell.blocked = wall.offsetTo(p).isZero();
                if (cell.blocked) break;  // the first wall is asked first
            }
            // The balls' own cells stay free: the ball starts there, and the goal is the seed.
            if (!cell.blocked && clearance2 > 0.0 && !(p == start) && !(p == goal)) {
                for (OrientedBox& wall : walls) {
                    // Strictly less: with a clearance of 2, a centre exactly 2 from the wall gives
                    // 4 < 4 and stays free.
                    if (wall.offsetTo(p).dist2() < clearance2) {
                        cell.blocked = cell.inClearance = true;
                        break;
                    }
                }
            }
            // The start test comes first: a goal ball on the start cell is no goal.
            if (!cell.blocked && !(p == start) && p == goal) {
                // Where several centres equal the goal, each gets 0, but only the last in this
                // order, j outer, is returned as the seed.
                cell.distance = 0;
                goalCell = CellIndex{i, j};
            }
        }
    }
    // Empty when a wall covers the goal, when the goal equals the start, or when the goal is not
    // at a cell's centre, since centres are compared and not the areas of cells.
    return goalCell;
}

void propagateWavefront(GridView grid, WavefrontQueue& queue, CellIndex goal, int32_t neighbours) {
    // The edge neighbours first, in the demo's order, then the diagonal ones.
    static const CellIndex kSteps[8] = {{-1, 0},  {1, 0},  {0, -1}, {0, 1},
                                        {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Any value other than 8 means the four edge neighbours.
    const int steps = neighbours == 8 ? 8 : 4;
    // The goal must already hold 0 and the queue must come in empty: cells left in it would be
    // expanded before the goal.
    queue.push(goal);
    while (!queue.empty()) {
        const CellIndex c = queue.front();
        const int32_t d = grid.at(c.i, c.j).distance;
        for (int k = 0; k < steps; ++k) {
            const CellIndex n{c.i + kSteps[k].i, c.j + kSteps[k].j};
            if (!grid.contains(n.i, n.j)) continue;
            GridCell& next = grid.at(n.i, n.j);
            if (next.blocked || next.distance != -1) continue;
            // A diagonal step passes between two edge neighbours: both must be free.
            if (k >= 4 && !(grid.isFree(n.i, c.j) && grid.isFree(c.i, n.j))) continue;
            // Set when the cell is queued, not when it is taken, so no cell enters twice. From a
            // goal at (3, 3), cell (2, 3) gets 1 and then (1, 3) gets 2; looking back, (2, 3)
            // finds the goal's 0 and skips it.
            next.distance = d + 1;
            queue.push(n);
        }
        queue.pop();
    }
}

std::optional<CellIndex> planDistances(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                       const fk_Vector& goal, const PlanningOptions& options) {
    const std::optional<CellIndex> goalCell = markCells(grid, walls, start, goal, options);
    if (goalCell) {
        WavefrontQueue queue;
        propagateWavefront(grid, queue, *goalCell, options.neighbours);
    }
    return goalCell;
}

void printOccupancy(ConstGridView grid, const fk_Vector& start, std::ostream& out) {
    for (int32_t j = 0; j < grid.size(); ++j) {
        for (int32_t i = 0; i < grid.size(); ++i) {
            const GridCell& cell = grid.at(i, j);
            // The marks tell all but the start cell, whose distance is -1 like any other's.
            const char* symbol = ". ";
            // A clearance cell is marked blocked as well, so this test must come before the
            // blocked one.
            if (cell.inClearance) {
                symbol = "+ ";
            } else if (cell.blocked) {
                symbol = "* ";
            } else if (grid.geometry().cellCenter(i, j) == start) {
                // Asked before the zone cost, so a start cell inside a zone still shows as the
                // start.
                symbol = "S ";
            } else if (cell.distance == 0) {
                symbol = "G ";
            } else if (cell.zoneCost > 0) {
                symbol = "~ ";
            }
            out << symbol;
        }
        out << '\n' << std::flush;
    }
    out << '\n' << std::flush;
}

std::optional<CellIndex> markOccupancy(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                       const fk_Vector& goal, std::ostream& out,
                                       const PlanningOptions& options) {
    const std::optional<CellIndex> goalCell = markCells(grid, walls, start, goal, options);
    printOccupancy(grid, start, out);
    return goalCell;
}

void printDistanceMap(ConstGridView grid, FILE* out, int32_t unit) {
    // Two digits, as the demo's map needs; more only for a distance that has them.
    int width = 2;
    for (int32_t k = 0, limit = 100; k < grid.geometry().cellCount(); ++k) {
        // The limit is the least number too long for the width: for 1234 the width goes from 2 to
        // 3 at 100 and to 4 at 1000.
        while (printedDistance(grid.cells()[k].distance, unit) >= limit && width < 10) {
            ++width, limit *= 10;
        }
    }
    for (int32_t j = 0; j < grid.size(); ++j) {
        for (int32_t i = 0; i < grid.size(); ++i) {
            const GridCell& cell = grid.at(i, j);
            if (cell.blocked) {
                std::fprintf(out, "%*s ", width, cell.inClearance ? "+" : "*");
            } else if (cell.distance < 0) {
                std::fprintf(out, "%*d ", width, int(cell.distance));  // "-1 ", not zero-padded
            } else {
                // With a unit of 10, a distance of 25 becomes (50 + 10) / 20 = 3 and prints as 03
                // at width 2.
                std::fprintf(out, "%0*d ", width, int(printedDistance(cell.distance, unit)));
            }
        }
        std::fputs("\n", out);
    }
}

int32_t farthestDistance(ConstGridView grid) {
    const GridCell* cells = grid.cells();
    // Starting from 0 keeps the -1 of blocked and unreached cells from being the result.
    int32_t farthest = 0;
    for (int32_t k = 0, n = grid.geometry().cellCount(); k < n; ++k) {
        farthest = std::max(farthest, cells[k].distance);
    }
    return farthest;
}

void printTimingLine(std::ostream& text, uint32_t milliseconds) {
    text << "Used time to create the distance map: " << milliseconds << '\n' << std::flush;
}

void timeWavefront(GridView grid, WavefrontQueue& queue, std::optional<CellIndex> goal,
                   TimerServices& timer, std::ostream& text, FILE* formatted, int32_t neighbours) {
    const uint32_t t0 = timer.timeGetTime();
    // Without a goal cell the wavefront has no seed: every distance stays -1.
    if (goal) propagateWavefront(grid, queue, *goal, neighbours);
    const uint32_t t1 = timer.timeGetTime();

    // The unsigned difference holds across a wrap of the counter: from 4294967290 to 10 it gives
    // 16. The line is flushed before the map goes out through the other stream, so the two keep
    // their order on a shared console.
    printTimingLine(text, uint32_t(t1 - t0));
    printDistanceMap(grid, formatted);
    // Flushed so the map is not lost behind a pipe's buffer if the program is killed later.
    std::fflush(formatted);
}

std::optional<CellIndex> printPlanningStage(GridView grid, WavefrontQueue& queue,
                                            ColliderSpan walls, const fk_Vector& start,
                                            const fk_Vector& goal, TimerServices& timer,
                                            std::ostream& text, FILE* formatted,
                                            const PlanningOptions& options) {
    const std::optional<CellIndex> goalCell =
        markOccupancy(grid, walls, start, goal, text, options);
    // An empty goal cell is passed on as it is: the timing line and the map are still printed.
    timeWavefront(grid, queue, goalCell, timer, text, formatted, options.neighbours);
    return goalCell;
}
