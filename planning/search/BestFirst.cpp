// The searches that take the most promising cell first: Dijkstra's (least cost so far), A*
// (least cost so far plus the estimate left) and greedy best-first (least estimate left).
// A step costs kEdgeStep or kDiagonalStep times the cost of the cell it enters, as the
// least-cost field counts a way to the goal, so that a least cost found here is the field's
// value at the start.

#include "planning/GridPlanner.h"
#include "planning/search/Heuristic.h"
#include "planning/search/SearchMethod.h"

namespace {

constexpr int32_t kLargestCost = 255;

}  // namespace

bool dijkstraSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    // Costs are small whole numbers: Dial's buckets beat a heap.
    const int32_t diagonal = GridPlanner::kDiagonalStep, edge = GridPlanner::kEdgeStep;
    BucketQueue& queue = w.buckets();
    queue.reset(kLargestCost * (grid.neighbours() == 8 ? diagonal : edge));
    w.reach(r.start, 0, r.start);
    queue.push(0, r.start);
    int32_t key, c;
    while (queue.pop(&key, &c)) {
        if (key != w.value(c)) continue;  // queued again since at a lower cost
        w.expand(c);
        if (c == r.goal) return true;
        grid.forEachStep(c, [&](int32_t next, bool isDiagonal) {
            const int32_t value = key + (isDiagonal ? diagonal : edge) * grid.cost(next);
            if (w.visited(next) && w.value(next) <= value) return;
            w.reach(next, value, c);
            queue.push(value, next);
        });
    }
    return false;
}

bool aStarSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    const Heuristic estimate(r.heuristic, grid, r.goal);
    const int32_t edge = GridPlanner::kEdgeStep, diagonal = GridPlanner::kDiagonalStep;
    if (estimate.consistent()) {
        // An estimate that never falls by more than a step costs keeps f = cost + estimate from
        // falling along any step, and lets it rise by at most a step and the estimate's rise:
        // Dial's buckets serve, as for Dijkstra's search, and beat the heap severalfold. Among
        // equal f the last queued, most often the deepest, comes first.
        BucketQueue& queue = w.buckets();
        const int32_t largestStep = kLargestCost * (grid.neighbours() == 8 ? diagonal : edge);
        const int32_t h0 = estimate(r.start);
        queue.reset(2 * largestStep, h0);
        w.reach(r.start, 0, r.start);
        queue.push(h0, r.start);
        int32_t key, c;
        while (queue.pop(&key, &c)) {
            const int32_t cost = w.value(c);
            if (key != cost + estimate(c)) continue;  // queued again since at a lower cost
            w.expand(c);
            if (c == r.goal) return true;
            grid.forEachStep(c, [&](int32_t next, bool isDiagonal) {
                const int32_t value = cost + (isDiagonal ? diagonal : edge) * grid.cost(next);
                if (w.visited(next) && w.value(next) <= value) return;
                w.reach(next, value, c);
                queue.push(value + estimate(next), next);
            });
        }
        return false;
    }
    SearchHeap& heap = w.heap();
    w.reach(r.start, 0, r.start);
    const int32_t h0 = estimate(r.start);
    heap.push(SearchHeap::key(h0, h0), r.start, 0);
    while (!heap.empty()) {
        const SearchHeap::Entry e = heap.pop();
        const int32_t c = e.cell;
        // Queued again since at a lower cost. With an estimate that may overestimate, a cell
        // taken before can be improved and taken again, so none is ever closed for good.
        if (e.value != w.value(c)) continue;
        w.expand(c);
        if (c == r.goal) return true;
        grid.forEachStep(c, [&](int32_t next, bool isDiagonal) {
            const int32_t value = e.value + (isDiagonal ? diagonal : edge) * grid.cost(next);
            if (w.visited(next) && w.value(next) <= value) return;
            w.reach(next, value, c);
            const int32_t h = estimate(next);
            heap.push(SearchHeap::key(value + h, h), next, value);
        });
    }
    return false;
}

bool greedySearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    const Heuristic estimate(r.heuristic, grid, r.goal);
    SearchHeap& heap = w.heap();
    w.reach(r.start, 0, r.start);
    heap.push(SearchHeap::key(estimate(r.start), 0), r.start, 0);
    while (!heap.empty()) {
        const int32_t c = heap.pop().cell;
        w.expand(c);
        if (c == r.goal) return true;
        // Each cell keeps the parent it was first reached from and is queued once: the
        // search heads for the goal and never looks back, so its path may be long.
        grid.forEachStep(c, [&](int32_t next, bool) {
            if (w.visited(next)) return;
            w.reach(next, 0, c);
            heap.push(SearchHeap::key(estimate(next), 0), next, 0);
        });
    }
    return false;
}
