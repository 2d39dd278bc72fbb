#include "explorer/live_pass/FieldImage.h"

#include <algorithm>
#include <cstring>

namespace {

void put(uint8_t* texel, uint32_t rgb, uint8_t alpha) {
    texel[0] = uint8_t(rgb >> 16);
    texel[1] = uint8_t(rgb >> 8);
    texel[2] = uint8_t(rgb);
    texel[3] = alpha;
}

}  // namespace

uint32_t shadeOfDistance(int32_t d, int32_t farthest) {
    const double t = farthest > 0 ? double(std::clamp(d, 0, farthest)) / farthest : 0.0;
    uint32_t rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double near = (FieldColours::kNear >> shift) & 0xff;
        const double far = (FieldColours::kFar >> shift) & 0xff;
        rgb |= uint32_t(near + (far - near) * t + 0.5) << shift;
    }
    return rgb;
}

std::vector<uint8_t> fieldImage(ConstGridView grid, const FieldLayers& layers, int32_t reached) {
    const int32_t n = grid.size();
    const size_t count = size_t(n) * size_t(n);
    std::vector<uint8_t> rgba(count * 4, 0);
    // Each texel is one of 258 colours, made once: a 1024² field is a few milliseconds.
    constexpr int kLevels = 256;
    uint8_t shades[kLevels][4] = {}, blocked[4] = {}, band[4] = {}, unreached[4] = {}, none[4] = {};
    for (int k = 0; k < kLevels && layers.shading; ++k) {
        put(shades[k], shadeOfDistance(k, kLevels - 1), 255);
    }
    if (layers.marks) {
        put(blocked, FieldColours::kBlocked, 255);
        put(band, FieldColours::kClearance, 255);
        if (reached == kWholeWave) put(unreached, FieldColours::kUnreached, 255);
    }
    const int32_t farthest = farthestDistance(grid);
    const double toLevel = farthest > 0 ? double(kLevels - 1) / farthest : 0.0;
    const GridCell* cells = grid.cells();
    // Cell (i, j) is at i·n + j, texel (i, j) at j·n + i: the image is the grid transposed,
    // taken in tiles so that both sides stay in the cache.
    constexpr int32_t kTile = 32;
    for (int32_t i0 = 0; i0 < n; i0 += kTile) {
        for (int32_t j0 = 0; j0 < n; j0 += kTile) {
            for (int32_t i = i0; i < std::min(n, i0 + kTile); ++i) {
                const GridCell* column = cells + size_t(i) * size_t(n);
                for (int32_t j = j0; j < std::min(n, j0 + kTile); ++j) {
                    const GridCell& c = column[j];
                    const uint8_t* colour = c.blocked        ? (c.inClearance ? band : blocked)
                                            : c.distance < 0 ? unreached
                                            : c.distance > reached
                                                ? none
                                                : shades[int(c.distance * toLevel + 0.5)];
                    std::memcpy(&rgba[(size_t(j) * size_t(n) + size_t(i)) * 4], colour, 4);
                }
            }
        }
    }
    return rgba;
}
