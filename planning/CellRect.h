#pragma once

#include <algorithm>
#include <cstdint>

// The cells (i, j) with iFirst ≤ i ≤ iLast and jFirst ≤ j ≤ jLast: none when a first exceeds its
// last.
struct CellRect {
    int32_t iFirst = 0, iLast = -1, jFirst = 0, jLast = -1;

    bool empty() const { return iFirst > iLast || jFirst > jLast; }
    int64_t count() const {
        return empty() ? 0 : int64_t(iLast - iFirst + 1) * (jLast - jFirst + 1);
    }
    bool holds(int32_t i, int32_t j) const {
        return i >= iFirst && i <= iLast && j >= jFirst && j <= jLast;
    }
    bool overlaps(const CellRect& o) const {
        return !empty() && !o.empty() && iFirst <= o.iLast && o.iFirst <= iLast &&
               jFirst <= o.jLast && o.jFirst <= jLast;
    }
    // The least rect holding both.
    CellRect joined(const CellRect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(iFirst, o.iFirst), std::max(iLast, o.iLast), std::min(jFirst, o.jFirst),
                std::max(jLast, o.jLast)};
    }
};
