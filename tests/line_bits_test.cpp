// The jump points' line bits against a scan cell by cell, on bordered grids of one to five
// words a line, where the carries between words decide the stops near a word's edge.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "planning/search/LineBits.h"

namespace {

// The stop as the jump points scanned before the bits: cell by cell from `from`.
int32_t stopCellByCell(const std::vector<uint8_t>& free, int32_t stride, bool alongRow,
                       int32_t line, int32_t from, bool forward, bool* blocked) {
    const auto at = [&](int32_t l, int32_t p) {
        return free[size_t(alongRow ? l * stride + p : p * stride + l)] != 0;
    };
    const int32_t step = forward ? 1 : -1;
    for (int32_t p = from + step;; p += step) {
        *blocked = !at(line, p);
        if (*blocked) return p;
        for (const int32_t side : {line - 1, line + 1}) {
            if (at(side, p) && !at(side, p - step)) return p;
        }
    }
}

}  // namespace

TEST(LineBitsTest, StopsWhereACellByCellScanStopsOnLinesOfManyWords) {
    LineBits bits;  // one object for every grid, as a SearchGrid keeps one
    for (unsigned seed = 0; seed < 40; ++seed) {
        std::mt19937 random(seed);
        const int32_t stride = 3 + int32_t(random() % 318);
        const double blocked = 0.01 + (seed % 5) * 0.05;
        SCOPED_TRACE("seed " + std::to_string(seed) + ", stride " + std::to_string(stride));
        std::vector<uint8_t> free(size_t(stride) * size_t(stride), 0);
        for (int32_t i = 1; i + 1 < stride; ++i) {
            for (int32_t j = 1; j + 1 < stride; ++j) {
                free[size_t(i * stride + j)] =
                    std::uniform_real_distribution<double>(0, 1)(random) >= blocked;
            }
        }
        bits.load(free.data(), stride);
        for (int k = 0; k < 2000; ++k) {
            const bool alongRow = random() % 2, forward = random() % 2;
            const int32_t line = 1 + int32_t(random() % unsigned(stride - 2));
            const int32_t from = 1 + int32_t(random() % unsigned(stride - 2));
            bool expectedBlocked = false, gotBlocked = false;
            const int32_t expected =
                stopCellByCell(free, stride, alongRow, line, from, forward, &expectedBlocked);
            ASSERT_EQ(bits.firstStop(alongRow, line, from, forward, &gotBlocked), expected)
                << (alongRow ? "row " : "column ") << line << " from " << from
                << (forward ? " up" : " down");
            ASSERT_EQ(gotBlocked, expectedBlocked);
        }
    }
}
