#include "planning/search/LineOfSight.h"

#include <cstdlib>

bool lineOfSight(const SearchGrid& grid, int32_t from, int32_t to) {
    const CellIndex a = grid.cellOf(from), b = grid.cellOf(to);
    const int32_t di = std::abs(b.i - a.i), dj = std::abs(b.j - a.j);
    const int32_t stepI = b.i > a.i ? grid.stride() : -grid.stride(), stepJ = b.j > a.j ? 1 : -1;
    // With the segment running from t = 0 to 1, it crosses its k-th edge between columns at
    // t = (2k + 1) / (2·di) and its k-th between rows at (2k + 1) / (2·dj): whichever comes
    // first is compared without dividing. A tie is a corner of four cells.
    int32_t c = from, ki = 0, kj = 0;
    while (ki < di || kj < dj) {
        const int64_t tI = int64_t(2 * ki + 1) * dj, tJ = int64_t(2 * kj + 1) * di;
        if (tI < tJ) {
            c += stepI;
            ++ki;
        } else if (tJ < tI) {
            c += stepJ;
            ++kj;
        } else {
            if (!grid.isFree(c + stepI) || !grid.isFree(c + stepJ)) return false;
            c += stepI + stepJ;
            ++ki;
            ++kj;
        }
        if (!grid.isFree(c)) return false;
    }
    return true;
}
