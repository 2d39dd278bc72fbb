/*
 * Paints a planned grid as an RGBA image, one texel a cell, row j after row j. fieldImage() finds
 * the largest distance first, because shadeOfDistance() scales every shade by it. A cell whose
 * layer is off keeps the zero alpha the buffer starts with.
 */
#include "tools/FieldImage.h"

#include <algorithm>

namespace {

void put(uint8_t* texel, uint32_t rgb, uint8_t alpha) {
    texel[0] = uint8_t(rgb >> 16);
    texel[1] = uint8_t(rgb >> 8);
    texel[2] = uint8_t(rgb);
    texel[3] = alpha;
}

}  // namespace

// Mixes the two colours channel by channel: distance 5 of 20 gives t = 0.25, a quarter of the way
// from kNear to kFar. With farthest at 0 there is no division and the result is kNear.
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

int32_t farthestDistance(ConstGridView grid) {
    const GridCell* cells = grid.cells();
    // Starting from 0 keeps the -1 of cells without a distance out of the result.
    int32_t farthest = 0;
    for (int32_t k = 0, n = grid.geometry().cellCount(); k < n; ++k) {
        farthest = std::max(farthest, cells[k].distance);
    }
    return farthest;
}

std::vector<uint8_t> fieldImage(ConstGridView grid, const FieldLayers& layers) {
    const int32_t n = grid.size();
    std::vector<uint8_t> rgba(size_t(n) * size_t(n) * 4, 0);
    const int32_t farthest = farthestDistance(grid);
    for (int32_t j = 0; j < n; ++j) {
        for (int32_t i = 0; i < n; ++i) {
            const GridCell& c = grid.at(i, j);
            uint8_t* texel = &rgba[(size_t(j) * size_t(n) + size_t(i)) * 4];
            if (c.blocked) {
                if (layers.marks) put(texel, FieldColours::kBlocked, 255);
            } else if (c.distance < 0) {
                if (layers.marks) put(texel, FieldColours::kUnreached, 255);
            } else if (layers.shading) {
                put(texel, shadeOfDistance(c.distance, farthest), 255);
            }
        }
    }
    return rgba;
}
