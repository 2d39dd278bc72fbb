#pragma once

#include <cstdint>
#include <vector>

#include "planning/DistanceMap.h"
#include "planning/GridSpan.h"

// Which layers of the planned field the live view lays on the floor.
struct FieldLayers {
    bool shading = true;  // the distance to the goal: nearer is lighter
    bool marks =
        true;  // blocked cells (the clearance's apart) and cells the wavefront did not reach
    bool numbers = true;  // the distances as numbers, where a cell is large enough on screen
};

// An 0xRRGGBB colour of the field. None is a saturated red, green or blue, nor the floor's
// yellow, so the field never reads as a wall, a ball or the ground.
struct FieldColours {
    static constexpr uint32_t kNear = 0xe4f3f2;  // distance 0: pale, nearly white cyan
    static constexpr uint32_t kFar = 0x3f6f7c;   // the largest distance: dusky teal
    static constexpr uint32_t kBlocked = 0x383838;
    static constexpr uint32_t kClearance = 0x8c8794;  // blocked by the clearance alone: slate grey
    static constexpr uint32_t kUnreached = 0xb48cab;  // muted mauve
};

// The shading colour of distance d when the largest is `farthest` (0 or more).
uint32_t shadeOfDistance(int32_t d, int32_t farthest);

// The field as an RGBA image of one texel per cell, texel (i, j) for cell (i, j) (rows along
// z), ready for a texture plane. The shading comes in 256 steps from the goal to the farthest
// cell. A cell no shown layer covers is transparent (alpha 0). While the wavefront is replayed,
// `reached` is the last ring shown: farther cells, and those it never reaches, are left out.
constexpr int32_t kWholeWave = INT32_MAX;
std::vector<uint8_t> fieldImage(ConstGridView grid, const FieldLayers& layers,
                                int32_t reached = kWholeWave);
