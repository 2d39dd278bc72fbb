#pragma once

#include <cmath>
#include <cstdint>

// The brown that cost zones and cell costs are shown in, on the plot and in the live view:
// deeper for a higher cost, never a wall's red, a ball's colour, the floor's yellow or the
// distance shading's blue. The depth follows the cost's logarithm, so that the small costs a
// layout mostly holds (2, 5, 20) stay apart as well as the large ones.
struct ZoneShade {
    static constexpr uint32_t kLight = 0xc9b29b;  // cost 1
    static constexpr uint32_t kDeep = 0x5c3b1e;   // cost 255

    // From 0 (cost 1) to 1 (cost 255).
    static double depth(int32_t cost) { return std::log(double(cost)) / std::log(255.0); }

    // `under` (0xRRGGBB) mixed with the brown of `cost` by `weight` (0: under, 1: the brown).
    static uint32_t over(uint32_t under, int32_t cost, double weight) {
        const double f = depth(cost);
        uint32_t rgb = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            const double light = (kLight >> shift) & 0xff, deep = (kDeep >> shift) & 0xff;
            const double was = (under >> shift) & 0xff;
            const double brown = light + f * (deep - light);
            rgb |= uint32_t(was + weight * (brown - was) + 0.5) << shift;
        }
        return rgb;
    }
};
