#pragma once

#include <cstdint>
#include <vector>

#include "explorer/live_pass/ExplorerKeys.h"
#include "planning/CellRect.h"
#include "planning/DistanceMap.h"
#include "planning/GridSpan.h"

// Which layers of the planned field the live view lays on the floor.
struct FieldLayers {
    bool shading = true;  // the distance to the goal: nearer is lighter
    bool marks =
        true;  // blocked cells (the clearance's apart) and cells the wavefront did not reach
    bool zones = true;      // the cost zones' cells, tinted by cost over the layers under them
    bool costs = false;     // every free cell's cost, over the shading
    bool expanded = false;  // the cells the shown search expanded, by the order it took them
    bool numbers = true;    // the distances as numbers, where a cell is large enough on screen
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

// What a layer needs to know of a cell beyond the cell itself.
struct CellScale {
    double toLevel;   // a distance times this is its shading level, 0 to 255
    int32_t reached;  // the wavefront's last ring shown
    // Where the search took each cell (i·n + j from `first`), -1 never; none without a search.
    const GridCell* first = nullptr;
    const int32_t* rank = nullptr;
    double rankToLevel = 0.0;   // a rank times this is its level, 0 to 255
    int32_t taken = INT32_MAX;  // while the expansion is replayed: the last rank shown
};

// One row per layer of the field, in the help's order, which is also their order on the floor:
// a cell is painted by the last opaque shown layer that claims it, then mixed with each
// translucent shown layer above that claims it too (or painted by the first of them where no
// opaque layer claims it).
struct FieldLayerRow {
    const char* name;  // one word: "shading"
    char letter;       // the key that shows or hides it
    ExplorerKey key;
    const char* does;  // for the help
    bool FieldLayers::*shown;
    int paletteSize;                // the layer's texel colours...
    uint32_t (*colour)(int entry);  // ... as 0xRRGGBB
    // The palette entry of a cell, or -1 when the cell is not the layer's. Null for a layer
    // drawn over the picture rather than in the field's texture.
    int (*entryOf)(const GridCell& cell, const CellScale& scale);
    double opacity = 1.0;  // below 1: mixed over the layers under it by this much
};

// The table of layers, kept in FieldImage.cpp beside how each one paints.
struct FieldLayerRows {
    const FieldLayerRow* first;
    const FieldLayerRow* last;
    const FieldLayerRow* begin() const { return first; }
    const FieldLayerRow* end() const { return last; }
};
FieldLayerRows fieldLayers();

// The row of the layer a key shows or hides, or null.
const FieldLayerRow* fieldLayerOf(ExplorerKey key);

// The colour of a cell costing `cost` in the cost layer: a plain cell (cost 1) pale, the
// dearer ones in the zones' brown.
uint32_t shadeOfCost(int32_t cost);

// The shading colour of distance d when the largest is `farthest` (0 or more).
uint32_t shadeOfDistance(int32_t d, int32_t farthest);

// The field as an RGBA image of one texel per cell, texel (i, j) for cell (i, j) (rows along
// z), ready for a texture plane. The shading comes in 256 steps from the goal to the farthest
// cell, whether the field counts steps or least costs. A cell no shown layer covers is transparent
// (alpha 0). While the wavefront is replayed, `reached` is the last ring shown: farther cells, and
// those it never reaches, are left out.
constexpr int32_t kWholeWave = INT32_MAX;
// `rank` (one per cell, i·n + j) is where the shown search took each cell, -1 never; while the
// expansion is replayed, `taken` is the last rank shown: the cells taken later are left out.
std::vector<uint8_t> fieldImage(ConstGridView grid, const FieldLayers& layers,
                                int32_t reached = kWholeWave,
                                const std::vector<int32_t>* rank = nullptr,
                                int32_t taken = kWholeWave);

// What the layers' colours are scaled by: the field's largest distance, and the last rank the
// search took (0 without one). An image stays right where the cells are painted again only
// while these stay the same.
struct FieldExtent {
    int32_t farthest = 0;
    int32_t lastRank = 0;
    bool operator==(const FieldExtent& o) const {
        return farthest == o.farthest && lastRank == o.lastRank;
    }
};

// Paints the texels of `cells` into `rgba`, an image of fieldImage's size, as fieldImage
// paints them for a field of this extent.
void paintField(ConstGridView grid, const FieldLayers& layers, const FieldExtent& extent,
                const CellRect& cells, uint8_t* rgba, int32_t reached = kWholeWave,
                const std::vector<int32_t>* rank = nullptr, int32_t taken = kWholeWave);
