#include "planning/search/LineBits.h"

void LineBits::load(const uint8_t* costs, int32_t stride) {
    words_ = (stride + 63) / 64;
    const size_t size = size_t(stride) * size_t(words_);
    std::vector<uint64_t>&rows = bits_[1][0], &columns = bits_[0][0];
    rows.assign(size, 0);
    columns.assign(size, 0);
    for (int32_t r = 0; r < stride; ++r) {
        const uint8_t* row = costs + size_t(r) * size_t(stride);
        uint64_t* rowBits = &rows[size_t(r) * size_t(words_)];
        const uint64_t columnBit = uint64_t(1) << (r & 63);
        const size_t columnWord = size_t(r >> 6);
        for (int32_t q = 0; q < stride; ++q) {
            if (row[q] == 0) continue;
            rowBits[q >> 6] |= uint64_t(1) << (q & 63);
            columns[size_t(q) * size_t(words_) + columnWord] |= columnBit;
        }
    }
    // Each band the AND of the 8 bands (or lines) below it, the last one of those there are.
    for (auto& levels : bits_) {
        for (int32_t level = 1; level < kLevels; ++level) {
            const std::vector<uint64_t>& below = levels[level - 1];
            const int32_t belowCount = int32_t(below.size() / size_t(words_));
            const int32_t count = (belowCount + (1 << kLevelShift) - 1) >> kLevelShift;
            levels[level].assign(size_t(count) * size_t(words_), ~uint64_t(0));
            for (int32_t b = 0; b < belowCount; ++b) {
                uint64_t* band = &levels[level][size_t(b >> kLevelShift) * size_t(words_)];
                const uint64_t* part = &below[size_t(b) * size_t(words_)];
                for (int32_t w = 0; w < words_; ++w) band[w] &= part[w];
            }
        }
    }
}

int32_t LineBits::firstStop(bool alongRow, int32_t line, int32_t from, bool forward,
                            bool* blocked) const {
    const uint64_t* const f = lineBits(alongRow, line);
    const uint64_t* const a = lineBits(alongRow, line - 1);
    const uint64_t* const b = lineBits(alongRow, line + 1);
    int32_t stop = -1;
    if (forward) {
        // A side cell opens at p where its bit is set and the bit at p − 1 is not: each side
        // word against itself shifted up a bit, the word below's top bit carried in.
        int32_t w = (from + 1) >> 6;
        uint64_t first = ~uint64_t(0) << ((from + 1) & 63);
        for (; w < words_; ++w, first = ~uint64_t(0)) {
            const uint64_t carryA = w > 0 ? a[w - 1] >> 63 : 0, carryB = w > 0 ? b[w - 1] >> 63 : 0;
            const uint64_t events =
                ~f[w] | (a[w] & ~(a[w] << 1 | carryA)) | (b[w] & ~(b[w] << 1 | carryB));
            if (const uint64_t e = events & first) {
                stop = w * 64 + __builtin_ctzll(e);
                break;
            }
        }
    } else {
        // The same downward: the bit at p + 1 is the word above's lowest bit carried in.
        int32_t w = (from - 1) >> 6;
        const int32_t top = (from - 1) & 63;
        uint64_t first = top == 63 ? ~uint64_t(0) : (uint64_t(1) << (top + 1)) - 1;
        for (; w >= 0; --w, first = ~uint64_t(0)) {
            const uint64_t carryA = w + 1 < words_ ? a[w + 1] << 63 : 0;
            const uint64_t carryB = w + 1 < words_ ? b[w + 1] << 63 : 0;
            const uint64_t events =
                ~f[w] | (a[w] & ~(a[w] >> 1 | carryA)) | (b[w] & ~(b[w] >> 1 | carryB));
            if (const uint64_t e = events & first) {
                stop = w * 64 + 63 - __builtin_clzll(e);
                break;
            }
        }
    }
    *blocked = (f[stop >> 6] >> (stop & 63) & 1) == 0;
    return stop;
}
