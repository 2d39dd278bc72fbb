#pragma once

#include <cstdint>
#include <vector>

// The open list of the best-first searches: a binary min-heap of (key, cell, value). A cell
// whose value improves is pushed again rather than moved up, so that no position per cell need
// be kept; the search skips an entry whose value is no longer its cell's. The memory is kept
// from one search to the next.
class SearchHeap {
  public:
    struct Entry {
        uint64_t key;
        int32_t cell;
        int32_t value;
    };

    // A key ordering by `primary` and, among equals, by `tieBreak`: A* and the jump points
    // break ties by the estimate left, so that of two cells equally promising the one nearer
    // the goal goes first, which on open ground spares a whole band of equal f values.
    static uint64_t key(int32_t primary, int32_t tieBreak) {
        return uint64_t(uint32_t(primary)) << 32 | uint32_t(tieBreak);
    }

    void clear() { entries_.clear(); }
    void reserve(size_t entries) { entries_.reserve(entries); }
    bool empty() const { return entries_.empty(); }

    void push(uint64_t key, int32_t cell, int32_t value) {
        size_t hole = entries_.size();
        entries_.push_back({key, cell, value});
        Entry* const e = entries_.data();
        const Entry moving = e[hole];
        while (hole > 0) {
            const size_t up = (hole - 1) / 2;
            if (e[up].key <= key) break;
            e[hole] = e[up];
            hole = up;
        }
        e[hole] = moving;
    }

    // The entry of the least key; the heap must not be empty.
    Entry pop() {
        Entry* const e = entries_.data();
        const Entry top = e[0];
        const Entry last = entries_.back();
        entries_.pop_back();
        const size_t n = entries_.size();
        if (n == 0) return top;
        size_t hole = 0;
        for (;;) {
            size_t child = 2 * hole + 1;
            if (child >= n) break;
            if (child + 1 < n && e[child + 1].key < e[child].key) ++child;
            if (last.key <= e[child].key) break;
            e[hole] = e[child];
            hole = child;
        }
        e[hole] = last;
        return top;
    }

  private:
    std::vector<Entry> entries_;
};
