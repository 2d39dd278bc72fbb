/*
 * Turns the walls and the two ball positions into a grid of step counts. One pass over the cells
 * resets, tests and prints them; the wavefront then spreads from the goal cell, taking distance -1
 * as its mark for a cell not yet reached, so it relies on a map that pass has just filled. The
 * planning stage keeps this order and times the wavefront alone.
 */
#include "app/DistanceMap.h"

std::optional<CellIndex> markOccupancy(GridMap& map, OrientedBox (&colliders)[2],
                                       const fk_Vector& start, const fk_Vector& goal,
                                       std::ostream& out) {
    std::optional<CellIndex> goalCell;
    for (int32_t j = 0; j < kGridSize; ++j) {
        for (int32_t i = 0; i < kGridSize; ++i) {
            GridCell& cell = map.at(i, j);
            cell.distance = -1;
            const fk_Vector p = cellCenter(i, j);
            for (OrientedBox& collider : colliders) {
                // Each test overwrites the last, so without the break a miss on wall 1 would clear
                // a hit on wall 0.
                cell.blocked = collider.offsetTo(p).isZero();
                if (cell.blocked) break;  // wall 0 is asked first
            }
            // Blocked is tested first, so a goal inside a wall yields no goal cell. The balls are
            // compared with the cell's centre: a goal ball at x = z = 7.5 matches cell (5, 5),
            // since (5 - 3)·5 - 2.5 = 7.5.
            const char* symbol = ". ";
            if (cell.blocked) {
                symbol = "* ";
            } else if (p == start) {
                symbol = "S ";
            } else if (p == goal) {
                symbol = "G ";
                cell.distance = 0;
                goalCell = CellIndex{i, j};
            }
            out << symbol;
        }
        out << '\n' << std::flush;
    }
    out << '\n' << std::flush;
    return goalCell;
}

void propagateWavefront(GridMap& map, WavefrontQueue& queue, CellIndex goal) {
    static const CellIndex kSteps[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // The goal must already hold distance 0, because its neighbours' counts are built from it.
    queue.push(goal);
    while (!queue.empty()) {
        const CellIndex c = queue.front();
        const int32_t d = map.at(c.i, c.j).distance;
        for (const CellIndex& step : kSteps) {
            const CellIndex n{c.i + step.i, c.j + step.j};
            if (!GridMap::contains(n.i, n.j)) continue;
            GridCell& next = map.at(n.i, n.j);
            // The distance is set as a cell is queued, so no cell is queued twice, and first-in
            // first-out order makes that first count the smallest.
            if (next.blocked || next.distance != -1) continue;
            next.distance = d + 1;
            queue.push(n);
        }
        queue.pop();
    }
}

void printDistanceMap(const GridMap& map, FILE* out) {
    for (int32_t j = 0; j < kGridSize; ++j) {
        for (int32_t i = 0; i < kGridSize; ++i) {
            const GridCell& cell = map.at(i, j);
            if (cell.blocked) {
                std::fputs(" * ", out);
            } else {
                // A count of 5 prints as "05"; a free cell the wavefront never reached prints as
                // "-1".
                std::fprintf(out, "%02d ", int(cell.distance));
            }
        }
        std::fputs("\n", out);
    }
}

void planDistanceMap(GridMap& map, WavefrontQueue& queue, World& world, TimerServices& timer,
                     std::ostream& text, FILE* formatted) {
    const std::optional<CellIndex> goal = markOccupancy(
        map, world.colliders, world.startBall.getPosition(), world.goalBall.getPosition(), text);

    const uint32_t t0 = timer.timeGetTime();
    // Without a goal cell the wavefront has no seed: every distance stays -1.
    if (goal) propagateWavefront(map, queue, *goal);
    const uint32_t t1 = timer.timeGetTime();

    // The unsigned difference stays right when the millisecond clock wraps between the readings:
    // from 0xFFFFFFFE to 3 gives 5.
    text << "Used time to create the distance map: " << uint32_t(t1 - t0) << '\n' << std::flush;
    printDistanceMap(map, formatted);
    // Flushed so the map is not lost behind a pipe's buffer if the program is killed later.
    std::fflush(formatted);
}
