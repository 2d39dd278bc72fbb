// Theta*: A* whose cells may take their parent's parent as their own when it is in sight, so
// that the path's corners are cell centres joined by straight segments at any angle. Lengths
// are Euclidean, in cells; the estimate left is the straight line to the goal, which never
// overestimates. A cell improved after it was taken is taken again, so that every cell of the
// shortest grid path can pass its length on: the path is never longer than that one.

#include <cmath>
#include <cstring>

#include "planning/search/LineOfSight.h"
#include "planning/search/SearchMethod.h"

namespace {

// Positive doubles order as their bits do, as whole numbers: the heap's key.
uint64_t keyOf(double f) {
    uint64_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace

bool thetaStarSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    const int32_t s = grid.stride();
    const int32_t goalI = r.goal / s, goalJ = r.goal % s;
    // Lengths from cell coordinates, each cell's found once per expansion: the divisions of
    // an index into them were a good part of a search's time.
    const auto distance = [](int32_t di, int32_t dj) {
        return std::sqrt(double(di) * double(di) + double(dj) * double(dj));
    };
    double* const length = w.lengths();
    SearchHeap& heap = w.heap();
    w.reach(r.start, 0, r.start);
    length[r.start] = 0.0;
    heap.push(keyOf(distance(r.start / s - goalI, r.start % s - goalJ)), r.start, 0);
    while (!heap.empty()) {
        const SearchHeap::Entry e = heap.pop();
        const int32_t c = e.cell;
        const int32_t ci = c / s, cj = c - ci * s;
        // Queued again since at a shorter length: the key, made again as it was made, differs.
        if (e.key != keyOf(length[c] + distance(ci - goalI, cj - goalJ))) continue;
        w.expand(c);
        if (c == r.goal) return true;
        const int32_t before = w.parent(c);
        const int32_t bi = before / s, bj = before - bi * s;
        grid.forEachStep(c, [&](int32_t next, bool diagonal) {
            const int32_t change = next - c;
            const int32_t ni = ci + (change > 1) - (change < -1);
            const int32_t nj = cj + (change - (ni - ci) * s);
            // From c's parent straight to next where it is in sight, else by the step from c.
            // The straight way is never longer than the step (c lies on its parent's segment
            // or off it), so where next already has a length no longer than the straight
            // way, neither improves it, and the costly sight test is skipped.
            const double straight = length[before] + distance(ni - bi, nj - bj);
            if (before != c && w.visited(next) && length[next] <= straight) return;
            int32_t parent = c;
            double through = length[c] + (diagonal ? std::sqrt(2.0) : 1.0);
            if (before != c && lineOfSight(grid, before, next)) {
                parent = before;
                through = straight;
            }
            if (w.visited(next) && length[next] <= through) return;
            w.reach(next, 0, parent);
            length[next] = through;
            heap.push(keyOf(through + distance(ni - goalI, nj - goalJ)), next, 0);
        });
    }
    return false;
}
