#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The free cells of a bordered grid (SearchGrid's layout) as bits, every row and every column a
// line of its own, so that a jump point scan tests 64 cells of a line a word at a time instead
// of cell by cell (on open ground a diagonal scan starts two straight scans at every cell, and
// those dominate the search), and so does Theta*'s line of sight.
class LineBits {
  public:
    // Takes the free cells of the stride × stride array `costs` (nonzero where free), whose
    // outer ring is blocked. Keeps its buffers for the next grid.
    void load(const uint8_t* costs, int32_t stride);

    // Along line `line` (a row when `alongRow`, else a column) from position `from`, toward
    // higher positions when `forward`, else lower: the first position past `from` that is
    // blocked, or where a cell of either neighbouring line is free while the one before it
    // (toward `from`) is not. *blocked says which. The blocked ring makes every scan end.
    int32_t firstStop(bool alongRow, int32_t line, int32_t from, bool forward, bool* blocked) const;

    // Whether every cell of line `line` from position `first` to `last` (first ≤ last) is
    // free: a line of sight checks a segment's run of cells on each row or column it crosses
    // a word at a time.
    bool allFree(bool alongRow, int32_t line, int32_t first, int32_t last) const {
        const uint64_t* const f = lineBits(alongRow, line);
        const int32_t end = last >> 6;
        uint64_t mask = ~uint64_t(0) << (first & 63);
        for (int32_t w = first >> 6; w < end; ++w, mask = ~uint64_t(0)) {
            if (~f[w] & mask) return false;
        }
        mask &= ~uint64_t(0) >> (63 - (last & 63));
        return (~f[end] & mask) == 0;
    }

  private:
    const uint64_t* lineBits(bool alongRow, int32_t line) const {
        return (alongRow ? rows_ : columns_).data() + size_t(line) * size_t(words_);
    }

    int32_t words_ = 0;  // the words of one line
    std::vector<uint64_t> rows_, columns_;
};
