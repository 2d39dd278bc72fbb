#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The free cells of a bordered grid (SearchGrid's layout) as bits, every row and every column a
// line of its own, so that a jump point scan tests 64 cells of a line a word at a time instead
// of cell by cell: on open ground a diagonal scan starts two straight scans at every cell, and
// those dominate the search. Theta*'s line of sight tests the run of cells a segment meets on
// each line the same way, and first whole bands of lines at once: a band's bit at a position
// is set where that position is free on every line of the band, so that a segment crossing
// open ground at 45° costs a word or two for every 8 or 64 lines rather than every line.
class LineBits {
  public:
    // Lines at level 0, bands of 8 lines at level 1, of 64 at level 2: band b of level l holds
    // the lines b·8^l to (b + 1)·8^l − 1.
    static constexpr int32_t kLevels = 3;
    static constexpr int32_t kLevelShift = 3;

    // Takes the free cells of the stride × stride array `costs` (nonzero where free), whose
    // outer ring is blocked. Keeps its buffers for the next grid.
    void load(const uint8_t* costs, int32_t stride);

    // Along line `line` (a row when `alongRow`, else a column) from position `from`, toward
    // higher positions when `forward`, else lower: the first position past `from` that is
    // blocked, or where a cell of either neighbouring line is free while the one before it
    // (toward `from`) is not. *blocked says which. The blocked ring makes every scan end.
    int32_t firstStop(bool alongRow, int32_t line, int32_t from, bool forward, bool* blocked) const;

    // Whether every position from `first` to `last` (first ≤ last) is free on every line of
    // band `band` of `level` (level 0: on line `band`), rows when `alongRow`, else columns.
    bool allFree(bool alongRow, int32_t level, int32_t band, int32_t first, int32_t last) const {
        const uint64_t* const f = bits_[alongRow][level].data() + size_t(band) * size_t(words_);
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
        return bits_[alongRow][0].data() + size_t(line) * size_t(words_);
    }

    int32_t words_ = 0;  // the words of one line or band
    // [alongRow][level]: the columns' lines and bands, then the rows'.
    std::vector<uint64_t> bits_[2][kLevels];
};
