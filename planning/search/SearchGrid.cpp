#include "planning/search/SearchGrid.h"

#include <algorithm>

void SearchGrid::load(ConstGridView grid, int32_t neighbours) {
    geometry_ = grid.geometry();
    neighbours_ = neighbours;
    const int32_t n = size(), s = stride();
    costs_.assign(size_t(s) * size_t(s), 0);
    int32_t least = 255, most = 0;
    const GridCell* in = grid.cells();
    for (int32_t i = 0; i < n; ++i) {
        uint8_t* column = &costs_[size_t(i + 1) * s + 1];
        for (int32_t j = 0; j < n; ++j, ++in) {
            if (in->blocked) continue;
            // A plan by step counts leaves every cost at 1; a cost is never 0 on a free cell.
            const uint8_t c = std::max<uint8_t>(in->cost, 1);
            column[j] = c;
            least = std::min<int32_t>(least, c);
            most = std::max<int32_t>(most, c);
        }
    }
    leastCost_ = most == 0 ? 1 : least;
    uniform_ = most <= 1;
    // Only the jump points and Theta* read them, and only where every cell costs the same.
    if (uniform_) lines_.load(costs_.data(), s);
}
