/*
 * Finds a grid's largest distance from the maxima of its blocks, so a local change costs a few
 * blocks and one pass over those maxima. A reset must come before the first update and again when
 * the grid's side changes, since it sizes the blocks.
 */
#include "planning/FarthestDistance.h"

#include <algorithm>

void FarthestDistance::reset(ConstGridView grid) {
    const int32_t n = grid.size();
    // Rounded up, so 70 cells make 3 blocks, the last only 6 cells wide.
    blocksPerSide_ = (n + kBlock - 1) / kBlock;
    blockMax_.assign(size_t(blocksPerSide_) * size_t(blocksPerSide_), 0);
    update(grid, {0, n - 1, 0, n - 1});
}

void FarthestDistance::update(ConstGridView grid, const CellRect& cells) {
    if (!cells.empty()) {
        const int32_t n = grid.size();
        const int32_t biLast = std::min(cells.iLast, n - 1) / kBlock;
        const int32_t bjLast = std::min(cells.jLast, n - 1) / kBlock;
        for (int32_t bi = std::max(0, cells.iFirst) / kBlock; bi <= biLast; ++bi) {
            for (int32_t bj = std::max(0, cells.jFirst) / kBlock; bj <= bjLast; ++bj) {
                readBlock(grid, bi, bj);
            }
        }
    }
    // Rebuilt from zero, because a block read again may have lost the old maximum.
    value_ = 0;
    for (const int32_t m : blockMax_) value_ = std::max(value_, m);
}

void FarthestDistance::readBlock(ConstGridView grid, int32_t bi, int32_t bj) {
    const int32_t n = grid.size();
    int32_t farthest = 0;
    for (int32_t i = bi * kBlock; i < std::min(n, (bi + 1) * kBlock); ++i) {
        for (int32_t j = bj * kBlock; j < std::min(n, (bj + 1) * kBlock); ++j) {
            farthest = std::max(farthest, grid.at(i, j).distance);
        }
    }
    blockMax_[size_t(bi) * size_t(blocksPerSide_) + size_t(bj)] = farthest;
}
