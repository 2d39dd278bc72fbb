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
    const auto between = [s](int32_t a, int32_t b) {
        const double di = a / s - b / s, dj = a % s - b % s;
        return std::sqrt(di * di + dj * dj);
    };
    const auto estimate = [&](int32_t c) {
        const double di = c / s - goalI, dj = c % s - goalJ;
        return std::sqrt(di * di + dj * dj);
    };
    double* const length = w.lengths();
    SearchHeap& heap = w.heap();
    w.reach(r.start, 0, r.start);
    length[r.start] = 0.0;
    heap.push(keyOf(estimate(r.start)), r.start, 0);
    while (!heap.empty()) {
        const SearchHeap::Entry e = heap.pop();
        const int32_t c = e.cell;
        // Queued again since at a shorter length: the key, made again as it was made, differs.
        if (e.key != keyOf(length[c] + estimate(c))) continue;
        w.expand(c);
        if (c == r.goal) return true;
        const int32_t before = w.parent(c);
        grid.forEachStep(c, [&](int32_t next, bool diagonal) {
            // From c's parent straight to next where it is in sight, else by the step from c.
            // The straight way is never longer than the step (c lies on its parent's segment
            // or off it), so where next already has a length no longer than the straight
            // way, neither improves it, and the costly sight test is skipped.
            if (before != c && w.visited(next) &&
                length[next] <= length[before] + between(before, next)) {
                return;
            }
            int32_t parent = c;
            double through = length[c] + (diagonal ? std::sqrt(2.0) : 1.0);
            if (before != c && lineOfSight(grid, before, next)) {
                parent = before;
                through = length[before] + between(before, next);
            }
            if (w.visited(next) && length[next] <= through) return;
            w.reach(next, 0, parent);
            length[next] = through;
            heap.push(keyOf(through + estimate(next)), next, 0);
        });
    }
    return false;
}
