#pragma once

#include <cstdint>
#include <vector>

#include "planning/BucketQueue.h"
#include "planning/search/SearchGrid.h"
#include "planning/search/SearchHeap.h"

// What the searches keep per cell and between searches, so that a search allocates nothing
// once the buffers have grown to the grid: each cell's value and parent, valid only when its
// visit number is the current search's (a new search starts in O(1), without clearing a
// 1024² array), the open lists, and the cells expanded in order.
class SearchWorkspace {
  public:
    // Starts a search on `grid`: every cell unvisited, the lists empty.
    void begin(const SearchGrid& grid);

    bool visited(int32_t cell) const { return nodes_[size_t(cell)].visit == visit_; }
    // Marks the cell reached with `value` (steps or cost so far) from `parent`.
    void reach(int32_t cell, int32_t value, int32_t parent) {
        nodes_[size_t(cell)] = {visit_, value, parent};
    }
    int32_t value(int32_t cell) const { return nodes_[size_t(cell)].value; }
    int32_t parent(int32_t cell) const { return nodes_[size_t(cell)].parent; }
    // Theta*'s lengths, which are no whole numbers: one per cell, valid where visited.
    double* lengths() { return lengths_.data(); }

    void expand(int32_t cell) { expansion_.push_back(cell); }
    const std::vector<int32_t>& expansion() const { return expansion_; }

    // The open lists: a first-in first-out array as long as the grid, Dial's buckets, a heap.
    int32_t* fifo() { return fifo_.data(); }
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
    std::vector<int32_t> expansion_;
    std::vector<int32_t> fifo_;
    BucketQueue buckets_;
    SearchHeap heap_;
};
