#pragma once

#include <cstdint>
#include <vector>

#include "planning/BucketQueue.h"
#include "planning/search/SearchGrid.h"
#include "planning/search/SearchHeap.h"

// What the searches keep per cell and between searches, so that a search allocates nothing
// once the buffers have grown to the grid: each cell's value and parent, valid only when its
// visit number is the current search's (a new search starts in O(1), without clearing a
// 4096² array), the open lists, and the cells expanded in order. A 4096² grid has 16.8 million
// cells, so a cell holds only what the searches need: 12 bytes, 4 of the list of cells
// expanded, and Theta*'s 8.
class SearchWorkspace {
  public:
    // Starts a search on `grid`: every cell unvisited, the lists empty. The cells expanded
    // are listed in `expansion`, the caller's, so that the search's list is its result too
    // and no second list as long as the grid is kept; it must outlive the search.
    void begin(const SearchGrid& grid, std::vector<int32_t>& expansion);

    bool visited(int32_t cell) const { return nodes_[size_t(cell)].visit == visit_; }
    // Marks the cell reached with `value` (steps or cost so far) from `parent`.
    void reach(int32_t cell, int32_t value, int32_t parent) {
        nodes_[size_t(cell)] = {visit_, value, parent};
    }
    int32_t value(int32_t cell) const { return nodes_[size_t(cell)].value; }
    int32_t parent(int32_t cell) const { return nodes_[size_t(cell)].parent; }
    // Theta*'s lengths, which are no whole numbers: one per cell, valid where visited. Grown
    // at the first call on a larger grid (that search's time pays for it), so that the other
    // methods, and the least-cost fields on which Theta* gives way to A*, never hold them.
    double* lengths();

    void expand(int32_t cell) { expansion_->push_back(cell); }

    // The open lists. Breadth-first search's queue is the list of cells expanded itself: it
    // takes the cells in the order it queued them, so that the queue, cut where the search
    // stops, is that list. Then Dial's buckets and a heap.
    std::vector<int32_t>& fifo() { return *expansion_; }
    BucketQueue& buckets() { return buckets_; }
    SearchHeap& heap() { return heap_; }

  private:
    struct Node {
        uint32_t visit;
        int32_t value;
        int32_t parent;
    };

    // Twice the dearest diagonal step (255 × 7): A*'s ring, the widest.
    static constexpr int32_t kWidestRing = 2 * 255 * 7;
    static constexpr size_t kFirstHeap = 4096;

    uint32_t visit_ = 0;
    bool bucketsReady_ = false;
    std::vector<Node> nodes_;
    std::vector<double> lengths_;
    std::vector<int32_t>* expansion_ = nullptr;
    BucketQueue buckets_;
    SearchHeap heap_;
};
