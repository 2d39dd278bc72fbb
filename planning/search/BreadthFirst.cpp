// Breadth-first search: the cells in rings of equal step counts from the start, as the
// step-count field's wavefront spreads from the goal; every step counts one, whatever it costs.

#include "planning/search/SearchMethod.h"

bool breadthFirstSearch(const SearchGrid& grid, const SearchRequest& r, SearchWorkspace& w) {
    // Each cell is queued once, when first reached, and taken in the order queued: the queue
    // up to its head is the list of cells expanded.
    std::vector<int32_t>& queue = w.fifo();
    size_t head = 0;
    w.reach(r.start, 0, r.start);
    queue.push_back(r.start);
    while (head < queue.size()) {
        const int32_t c = queue[head++];
        if (c == r.goal) {
            queue.resize(head);
            return true;
        }
        const int32_t steps = w.value(c) + 1;
        grid.forEachStep(c, [&](int32_t next, bool) {
            if (w.visited(next)) return;
            w.reach(next, steps, c);
            queue.push_back(next);
        });
    }
    return false;
}
