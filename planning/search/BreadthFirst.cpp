// Breadth-first search: the cells in rings of equal step counts from the start, as the
// step-count field's wavefront spreads from the goal; every step counts one, whatever it costs.

#include "planning/search/SearchMethod.h"

bool breadthFirstSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    int32_t* const queue = w.fifo();
    size_t head = 0, tail = 0;
    w.reach(r.start, 0, r.start);
    queue[tail++] = r.start;
    while (head < tail) {
        const int32_t c = queue[head++];
        w.expand(c);
        if (c == r.goal) return true;
        const int32_t steps = w.value(c) + 1;
        // Each cell is queued once, when first reached: the queue never outgrows the grid.
        grid.forEachStep(c, [&](int32_t next, bool) {
            if (w.visited(next)) return;
            w.reach(next, steps, c);
            queue[tail++] = next;
        });
    }
    return false;
}
