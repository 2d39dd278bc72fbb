#include "planning/search/LineOfSight.h"

#include <cstdlib>
#include <utility>

namespace {

// Lines of at most this many cells' steps are walked cell by cell: setting up the runs costs
// more than the walk saves.
constexpr int32_t kShortLine = 8;

// The cells from `from` to `to` one at a time, in the order the segment meets them. With the
// segment running from t = 0 to 1, it crosses its k-th edge between columns at t = (2k + 1) /
// (2·di) and its k-th between rows at (2k + 1) / (2·dj): whichever comes first is compared
// without dividing. A tie is a corner of four cells.
bool walkCells(const SearchGrid& grid, int32_t from, int32_t di, int32_t dj, int32_t stepI,
               int32_t stepJ) {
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

}  // namespace

bool lineOfSight(const SearchGrid& grid, int32_t from, int32_t to) {
    const int32_t s = grid.stride();
    const int32_t ai = from / s, aj = from - ai * s, bi = to / s, bj = to - bi * s;
    const int32_t di = std::abs(bi - ai), dj = std::abs(bj - aj);
    if (di + dj <= kShortLine) {
        return walkCells(grid, from, di, dj, bi > ai ? s : -s, bj > aj ? 1 : -1);
    }
    // On each line of the grid's array it crosses, the segment meets one run of cells: the
    // lines of one i where it runs more along j than along i, else those of one j, so that
    // every run holds one cell or more. The lines' bits test a run a word at a time. Lines
    // are counted k = 0 … dL from the end of the lower position along the line, positions
    // p = 0 … dP from it. Line k's band, within k ± ½, holds the segment from p = (2k − 1)·dP
    // / (2·dL) to (2k + 1)·dP / (2·dL), so its run ends at the cell holding the latter,
    // floor(((2k + 1)·dP + dL) / (2·dL)). The next run starts on that cell too, or on the one
    // before it when the crossing is a corner (the division is exact): the corner's four
    // cells are then all met, as the walk meets them.
    const bool alongRow = dj >= di;
    int32_t aLine = alongRow ? ai : aj, aPosition = alongRow ? aj : ai;
    int32_t bLine = alongRow ? bi : bj, bPosition = alongRow ? bj : bi;
    if (bPosition < aPosition) {
        std::swap(aLine, bLine);
        std::swap(aPosition, bPosition);
    }
    const LineBits& bits = grid.lines();
    const int32_t dLine = std::abs(bLine - aLine), dPosition = bPosition - aPosition;
    if (dLine == 0) return bits.allFree(alongRow, aLine, aPosition, bPosition);
    const int32_t stepLine = bLine > aLine ? 1 : -1, twoDLine = 2 * dLine;
    // The run's end as a whole part and a remainder over 2·dL, moved on by 2·dP a line.
    int32_t last = (dPosition + dLine) / twoDLine, remainder = (dPosition + dLine) % twoDLine;
    const int32_t lastStep = dPosition / dLine, remainderStep = 2 * (dPosition % dLine);
    int32_t first = 0, line = aLine;
    for (int32_t k = 0; k < dLine; ++k, line += stepLine) {
        if (!bits.allFree(alongRow, line, aPosition + first, aPosition + last)) return false;
        first = remainder == 0 ? last - 1 : last;
        last += lastStep;
        remainder += remainderStep;
        if (remainder >= twoDLine) {
            remainder -= twoDLine;
            ++last;
        }
    }
    return bits.allFree(alongRow, bLine, aPosition + first, bPosition);
}
