#include "planning/search/SearchWorkspace.h"

void SearchWorkspace::begin(const SearchGrid& grid, std::vector<int32_t>& expansion) {
    const size_t cells = size_t(grid.indexCount());
    expansion_ = &expansion;
    if (nodes_.size() < cells) {
        // Grown: the new nodes hold visit 0, which no search uses.
        nodes_.resize(cells, Node{0, 0, 0});
        expansion.resize(cells);  // its pages touched now, not in the first search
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
    expansion.clear();
    heap_.clear();
}

double* SearchWorkspace::lengths() {
    if (lengths_.size() < nodes_.size()) lengths_.resize(nodes_.size());
    return lengths_.data();
}
