/*
 * Both loads pass a cell reader to one fill, which copies the costs into a zero-ringed array and
 * derives the least cost and uniformity from them.
 */
#include "planning/search/SearchGrid.h"

#include <algorithm>

template <class CostOf>
void SearchGrid::fill(GridGeometry geometry, int32_t neighbours, CostOf costOf) {
    // Set first: size() and stride() below read it.
    geometry_ = geometry;
    neighbours_ = neighbours;
    const int32_t n = size(), s = stride();
    costs_.assign(size_t(s) * size_t(s), 0);
    int32_t least = 255, most = 0;
    size_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
        // With n = 3 the stride is 5, so cell (1, 0) lands at index 11.
        uint8_t* column = &costs_[size_t(i + 1) * s + 1];
        for (int32_t j = 0; j < n; ++j, ++k) {
            const uint8_t c = costOf(k);
            if (c == 0) continue;
            column[j] = c;
            least = std::min<int32_t>(least, c);
            most = std::max<int32_t>(most, c);
        }
    }
    leastCost_ = most == 0 ? 1 : least;
    // Free cells cost at least 1, so a greatest cost of 1 means all cost 1; a fully blocked grid
    // also counts.
    uniform_ = most <= 1;
    // Only the jump points and Theta* read them, and only where every cell costs the same.
    if (uniform_) lines_.load(costs_.data(), s);
}

void SearchGrid::load(ConstGridView grid, int32_t neighbours) {
    const GridCell* in = grid.cells();
    fill(grid.geometry(), neighbours, [in](size_t k) { return costOf(in[k]); });
}

void SearchGrid::load(const uint8_t* costs, GridGeometry geometry, int32_t neighbours) {
    fill(geometry, neighbours, [costs](size_t k) { return costs[k]; });
}
