#include "planning/search/LineOfSight.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Lines of at most this many steps (along i and j together) are walked cell by cell: on open
// ground the walk is the quicker up to about 24, where the runs' set-up costs what it saves.
constexpr int32_t kShortLine = 16;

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

// A segment's runs of cells, one on each line of the grid's array it crosses: the lines of
// one i where it runs more along j than along i, else those of one j, so that every run
// holds one cell or more. Lines are counted k = 0 … dL from the end of the lower position
// along the line, positions p = 0 … dP from it. Line k's strip, within k ± ½, holds the
// segment from p = (2k − 1)·dP / (2·dL) to (2k + 1)·dP / (2·dL), so its run ends at the cell
// holding the latter, floor(((2k + 1)·dP + dL) / (2·dL)). The next run starts on that cell
// too, or on the one before it when the crossing is a corner (the division is exact): the
// corner's four cells are then all met, as the walk meets them.
class SegmentRuns {
  public:
    SegmentRuns(const LineBits& bits, bool alongRow, int32_t aLine, int32_t aPosition,
                int32_t bLine, int32_t bPosition)
        : bits_(bits),
          alongRow_(alongRow),
          aLine_(aLine),
          aPosition_(aPosition),
          stepLine_(bLine > aLine ? 1 : -1),
          dLine_(std::abs(bLine - aLine)),
          dPosition_(bPosition - aPosition),
          twoDLine_(2 * int64_t(dLine_)) {}

    // Whether the runs of lines k0 … k1 are free, tested a band of `level` at a time: where a
    // band holds a blocked cell among the positions the runs span, its lines one level down.
    bool free(int32_t level, int32_t k0, int32_t k1) const {
        if (level == 0) return runsFree(k0, k1);
        const int32_t shift = level * LineBits::kLevelShift;
        for (int32_t k = k0; k <= k1;) {
            const int32_t band = lineOf(k) >> shift;
            const int32_t bandEnd =
                stepLine_ > 0 ? ((band + 1) << shift) - 1 - aLine_ : aLine_ - (band << shift);
            const int32_t kEnd = std::min(bandEnd, k1);
            if (!bits_.allFree(alongRow_, level, band, aPosition_ + firstOf(k),
                               aPosition_ + lastOf(kEnd)) &&
                !free(level - 1, k, kEnd)) {
                return false;
            }
            k = kEnd + 1;
        }
        return true;
    }

    int32_t lines() const { return dLine_; }

  private:
    int32_t lineOf(int32_t k) const { return aLine_ + stepLine_ * k; }
    int32_t lastOf(int32_t k) const {
        return k >= dLine_ ? dPosition_
                           : int32_t((int64_t(2 * k + 1) * dPosition_ + dLine_) / twoDLine_);
    }
    int32_t firstOf(int32_t k) const {
        return k <= 0 ? 0 : int32_t((int64_t(2 * k - 1) * dPosition_ + dLine_ - 1) / twoDLine_);
    }

    // Line by line, the run's end as a whole part and a remainder over 2·dL, moved on by 2·dP
    // a line (the last line's end is the segment's).
    bool runsFree(int32_t k0, int32_t k1) const {
        const int64_t end = int64_t(2 * k0 + 1) * dPosition_ + dLine_;
        int32_t first = firstOf(k0), last = int32_t(end / twoDLine_);
        int64_t remainder = end % twoDLine_;
        const int32_t lastStep = dPosition_ / dLine_;
        const int64_t remainderStep = 2 * int64_t(dPosition_ % dLine_);
        for (int32_t k = k0, line = lineOf(k0); k <= k1; ++k, line += stepLine_) {
            if (!bits_.allFree(alongRow_, 0, line, aPosition_ + first,
                               aPosition_ + std::min(last, dPosition_))) {
                return false;
            }
            first = remainder == 0 ? last - 1 : last;
            last += lastStep;
            remainder += remainderStep;
            if (remainder >= twoDLine_) {
                remainder -= twoDLine_;
                ++last;
            }
        }
        return true;
    }

    const LineBits& bits_;
    bool alongRow_;
    int32_t aLine_, aPosition_, stepLine_, dLine_, dPosition_;
    int64_t twoDLine_;
};

}  // namespace

bool lineOfSight(const SearchGrid& grid, int32_t from, int32_t to) {
    const int32_t s = grid.stride();
    const int32_t ai = from / s, aj = from - ai * s, bi = to / s, bj = to - bi * s;
    const int32_t di = std::abs(bi - ai), dj = std::abs(bj - aj);
    if (di + dj <= kShortLine) {
        return walkCells(grid, from, di, dj, bi > ai ? s : -s, bj > aj ? 1 : -1);
    }
    const bool alongRow = dj >= di;
    int32_t aLine = alongRow ? ai : aj, aPosition = alongRow ? aj : ai;
    int32_t bLine = alongRow ? bi : bj, bPosition = alongRow ? bj : bi;
    if (bPosition < aPosition) {
        std::swap(aLine, bLine);
        std::swap(aPosition, bPosition);
    }
    if (aLine == bLine) return grid.lines().allFree(alongRow, 0, aLine, aPosition, bPosition);
    const SegmentRuns runs(grid.lines(), alongRow, aLine, aPosition, bLine, bPosition);
    return runs.free(LineBits::kLevels - 1, 0, runs.lines());
}
