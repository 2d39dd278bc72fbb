// Theta*'s line of sight, whose long lines test the runs of cells they meet a band of rows or
// columns at a time and, where a band holds a blocked cell, a line at a time, against a walk of
// the segment cell by cell, on seeded grids of one to four words a line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "planning/SizedGrid.h"
#include "planning/search/LineOfSight.h"
#include "planning/search/SearchGrid.h"

namespace {

// The cells the segment meets, in order: of the next edge between columns and the next
// between rows, whichever it crosses first; both at once is a corner, whose four cells all
// count.
bool walkedClear(const SearchGrid& grid, CellIndex a, CellIndex b) {
    const int32_t di = std::abs(b.i - a.i), dj = std::abs(b.j - a.j);
    const int32_t stepI = b.i > a.i ? grid.stride() : -grid.stride(), stepJ = b.j > a.j ? 1 : -1;
    int32_t c = grid.indexOf(a);
    for (int32_t ki = 0, kj = 0; ki < di || kj < dj;) {
        const int64_t tI = int64_t(2 * ki + 1) * dj, tJ = int64_t(2 * kj + 1) * di;
        if (tI == tJ && (!grid.isFree(c + stepI) || !grid.isFree(c + stepJ))) return false;
        if (tI <= tJ) {
            c += stepI;
            ++ki;
        }
        if (tJ <= tI) {
            c += stepJ;
            ++kj;
        }
        if (!grid.isFree(c)) return false;
    }
    return true;
}

struct Grid {
    const char* name;
    int32_t side;       // the line holds side + 2 bits, its blocked ring included
    double blocked;     // the share of cells blocked at random
    int32_t scattered;  // or this many single blocked cells, where runs end at a lone cell
};

}  // namespace

// Every pair of free cells on small grids; on large ones random pairs and, from random cells,
// the lines along i and j, the diagonals, and lines through a corner at each crossing
// (offsets 3·d by d: the crossings between rows fall on columns' edges) or at none.
TEST(LineOfSightTest, LongLinesMeetTheCellsTheWalkMeets) {
    const Grid grids[] = {
        {"one word", 30, 0.1, 0},
        {"one word, a lone cell", 40, 0.0, 1},
        {"full word less the ring", 62, 0.02, 0},
        {"a word and two bits", 64, 0.05, 0},
        {"two words, few cells", 65, 0.0, 3},
        {"two words", 127, 0.01, 0},
        {"two words, dense", 126, 0.25, 0},
        {"four words, sparse", 200, 0.0, 12},
        {"four words", 201, 0.003, 0},
        {"open", 150, 0.0, 0},
    };
    SearchGrid searchGrid;  // one for every grid, as a GridSearch keeps one
    for (size_t g = 0; g < std::size(grids); ++g) {
        const Grid& c = grids[g];
        SCOPED_TRACE(c.name);
        std::mt19937 random(unsigned(g) + 1);
        const auto cellAt = [&] {
            return CellIndex{int32_t(random() % unsigned(c.side)),
                             int32_t(random() % unsigned(c.side))};
        };
        SizedGrid grid(GridGeometry{c.side, 1.0});
        for (int32_t i = 0; i < c.side; ++i) {
            for (int32_t j = 0; j < c.side; ++j) {
                grid.view().at(i, j).blocked =
                    std::uniform_real_distribution<double>(0, 1)(random) < c.blocked;
            }
        }
        for (int32_t k = 0; k < c.scattered; ++k) {
            const CellIndex b = cellAt();
            grid.view().at(b.i, b.j).blocked = true;
        }
        searchGrid.load(grid.view(), 8);
        int32_t inSight = 0, outOfSight = 0;
        // Whether the two agree on the line between a and b, where both are free cells.
        const auto agrees = [&](CellIndex a, CellIndex b) {
            if (!grid.view().isFree(a.i, a.j) || !grid.view().isFree(b.i, b.j)) return true;
            const bool expected = walkedClear(searchGrid, a, b);
            inSight += expected;
            outOfSight += !expected;
            const bool got = lineOfSight(searchGrid, searchGrid.indexOf(a), searchGrid.indexOf(b));
            EXPECT_EQ(got, expected)
                << "(" << a.i << ", " << a.j << ") to (" << b.i << ", " << b.j << ")";
            return got == expected;
        };
        if (c.side <= 40) {
            for (int32_t a = 0; a < c.side * c.side; ++a) {
                for (int32_t b = 0; b < c.side * c.side; ++b) {
                    if (!agrees({a / c.side, a % c.side}, {b / c.side, b % c.side})) return;
                }
            }
        } else {
            for (int k = 0; k < 40000; ++k) {
                if (!agrees(cellAt(), cellAt())) return;
            }
            for (int k = 0; k < 2000; ++k) {
                const CellIndex a = cellAt();
                const int32_t d = 1 + int32_t(random() % unsigned(c.side / 3));
                for (const int32_t si : {-1, 1}) {
                    for (const int32_t sj : {-1, 1}) {
                        for (const CellIndex o : {CellIndex{0, d}, CellIndex{d, 0}, CellIndex{d, d},
                                                  CellIndex{3 * d, d}, CellIndex{d, 3 * d},
                                                  CellIndex{2 * d, d}, CellIndex{d, 2 * d}}) {
                            if (!agrees(a, {a.i + si * o.i, a.j + sj * o.j})) return;
                        }
                    }
                }
            }
        }
        // The grid decides both ways, so that a wrong answer either way shows.
        if (c.blocked > 0.0 || c.scattered > 0) {
            EXPECT_GT(inSight, 100);
            EXPECT_GT(outOfSight, 100);
        }
    }
}
