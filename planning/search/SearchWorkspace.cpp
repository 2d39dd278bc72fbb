#include "planning/search/SearchWorkspace.h"

void SearchWorkspace::begin(const SearchGrid& grid) {
    const size_t cells = size_t(grid.indexCount());
    if (nodes_.size() < cells) {
        // Grown: the new nodes hold visit 0, which no search uses.
        nodes_.resize(cells, Node{0, 0, 0});
        lengths_.resize(cells);
        fifo_.resize(cells);
        expansion_.resize(cells);  // its pages touched now, not in the first search
    }
    if (!bucketsReady_) {
        // The widest ring any search asks for (A*'s) and a heap for a small search, made before
        // the first search is timed.
        buckets_.reset(kWidestRing);
        heap_.reserve(kFirstHeap);
        bucketsReady_ = true;
    }
    if (++visit_ == 0) {
        // After 2³² searches the numbers come round: forget every visit once.
        for (Node& node : nodes_) node.visit = 0;
        visit_ = 1;
    }
    expansion_.clear();
    heap_.clear();
}
