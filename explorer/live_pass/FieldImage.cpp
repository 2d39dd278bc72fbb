#include "explorer/live_pass/FieldImage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "explorer/trajectory/ZoneShade.h"

namespace {

void put(uint8_t* texel, uint32_t rgb, uint8_t alpha) {
    texel[0] = uint8_t(rgb >> 16);
    texel[1] = uint8_t(rgb >> 8);
    texel[2] = uint8_t(rgb);
    texel[3] = alpha;
}

constexpr int kLevels = 256;

uint32_t shade(int level) {
    return shadeOfDistance(level, kLevels - 1);
}

int shadingEntry(const GridCell& c, const CellScale& s) {
    return c.blocked || c.distance < 0 || c.distance > s.reached
               ? -1
               : std::min(kLevels - 1, int(c.distance * s.toLevel + 0.5));  // past a kept scale
}

uint32_t mark(int entry) {
    constexpr uint32_t marks[] = {FieldColours::kBlocked, FieldColours::kClearance,
                                  FieldColours::kUnreached};
    return marks[entry];
}

int markEntry(const GridCell& c, const CellScale& s) {
    // The unreached cells are left out while the wavefront is replayed: it may yet reach them.
    return c.blocked ? (c.inClearance ? 1 : 0) : c.distance < 0 && s.reached == kWholeWave ? 2 : -1;
}

uint32_t costShade(int entry) {
    return shadeOfCost(entry + 1);
}

// Every free cell: the cost of entering it, 1 where nothing makes it dearer.
int costEntry(const GridCell& c, const CellScale&) {
    return c.blocked ? -1 : c.cost - 1;
}

// The expanded cells from the first taken (pale lilac) to the last (deep indigo).
uint32_t expandedShade(int entry) {
    constexpr uint32_t kFirst = 0xece4f4, kLast = 0x3b2c6b;
    uint32_t rgb = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const double a = (kFirst >> shift) & 0xff, b = (kLast >> shift) & 0xff;
        rgb |= uint32_t(a + (b - a) * entry / (kLevels - 1.0) + 0.5) << shift;
    }
    return rgb;
}

int expandedEntry(const GridCell& c, const CellScale& s) {
    if (s.rank == nullptr) return -1;
    const int32_t rank = s.rank[&c - s.first];
    return rank < 0 || rank > s.taken ? -1 : int(rank * s.rankToLevel + 0.5);
}

uint32_t zoneShade(int entry) {
    return ZoneShade::over(0, entry + 1, 1.0);
}

int zoneEntry(const GridCell& c, const CellScale&) {
    return c.blocked || c.zoneCost == 0 ? -1 : c.zoneCost - 1;
}

}  // namespace

namespace {

const FieldLayerRow kFieldLayers[] = {
    {"shading", 'd', ExplorerKey::kShading, "distance shading (nearer is lighter)",
     &FieldLayers::shading, kLevels, shade, shadingEntry},
    {"marks", 'b', ExplorerKey::kMarks, "blocked dark, clearance grey, unreached mauve",
     &FieldLayers::marks, 3, mark, markEntry},
    {"costs", 'k', ExplorerKey::kCosts, "cell costs (pale 1, deeper brown dearer)",
     &FieldLayers::costs, 255, costShade, costEntry},
    {"expanded", 'x', ExplorerKey::kExpanded, "the search's expanded cells, paler first",
     &FieldLayers::expanded, kLevels, expandedShade, expandedEntry},
    {"zones", 'z', ExplorerKey::kZones, "cost zones tinted brown by cost, outlined",
     &FieldLayers::zones, 255, zoneShade, zoneEntry, 0.7},
    // The numbers are text over the picture, drawn with the overlay.
    {"numbers", 'n', ExplorerKey::kNumbers, "distance numbers on cells large enough",
     &FieldLayers::numbers, 0, nullptr, nullptr},
};

}  // namespace

FieldLayerRows fieldLayers() {
    return {std::begin(kFieldLayers), std::end(kFieldLayers)};
}

const FieldLayerRow* fieldLayerOf(ExplorerKey key) {
    for (const FieldLayerRow& layer : kFieldLayers) {
        if (layer.key == key) return &layer;
    }
    return nullptr;
}

uint32_t shadeOfCost(int32_t cost) {
    constexpr uint32_t kPlain = 0xf1ece2;  // cost 1: nearly white, warmer than the near shading
    return cost <= 1 ? kPlain : ZoneShade::over(0, cost, 1.0);
}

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

namespace {

// The extent of a whole field: its farthest distance and the search's last rank.
FieldExtent fieldExtent(ConstGridView grid, const std::vector<int32_t>* rank) {
    FieldExtent extent{farthestDistance(grid), 0};
    const size_t count = size_t(grid.size()) * size_t(grid.size());
    if (rank != nullptr && rank->size() == count) {
        for (const int32_t r : *rank) extent.lastRank = std::max(extent.lastRank, r);
    }
    return extent;
}

}  // namespace

std::vector<uint8_t> fieldImage(ConstGridView grid, const FieldLayers& layers, int32_t reached,
                                const std::vector<int32_t>* rank, int32_t taken) {
    const int32_t n = grid.size();
    std::vector<uint8_t> rgba(size_t(n) * size_t(n) * 4, 0);
    paintField(grid, layers, fieldExtent(grid, rank), {0, n - 1, 0, n - 1}, rgba.data(), reached,
               rank, taken);
    return rgba;
}

void paintField(ConstGridView grid, const FieldLayers& layers, const FieldExtent& extent,
                const CellRect& cells, uint8_t* rgba, int32_t reached,
                const std::vector<int32_t>* rank, int32_t taken) {
    const int32_t n = grid.size();
    const size_t count = size_t(n) * size_t(n);
    // Each texel is one of the shown layers' palette colours, made once: a 1024² field is a
    // few milliseconds.
    struct PaintedLayer {
        const FieldLayerRow* row;
        std::vector<std::array<uint8_t, 4>> palette;
        int weight;  // of 256: how much of its colour goes over the layers under it
    };
    std::vector<PaintedLayer> painted;
    for (const FieldLayerRow& row : kFieldLayers) {
        if (!(layers.*row.shown) || row.entryOf == nullptr) continue;
        painted.push_back({&row, std::vector<std::array<uint8_t, 4>>(size_t(row.paletteSize)),
                           int(row.opacity * 256.0 + 0.5)});
        for (int k = 0; k < row.paletteSize; ++k)
            put(painted.back().palette[k].data(), row.colour(k), 255);
    }
    const uint8_t none[4] = {};
    const int32_t farthest = extent.farthest;
    CellScale scale{farthest > 0 ? double(kLevels - 1) / farthest : 0.0, reached};
    scale.taken = taken;
    if (rank != nullptr && rank->size() == count) {
        const int32_t last = extent.lastRank;
        scale.first = grid.cells();
        scale.rank = rank->data();
        scale.rankToLevel = last > 0 ? double(kLevels - 1) / last : 0.0;
    }
    const GridCell* gridCells = grid.cells();
    const int32_t iEnd = std::min(n, cells.iLast + 1), jEnd = std::min(n, cells.jLast + 1);
    // Cell (i, j) is at i·n + j, texel (i, j) at j·n + i: the image is the grid transposed,
    // taken in tiles so that both sides stay in the cache.
    constexpr int32_t kTile = 32;
    for (int32_t i0 = std::max(0, cells.iFirst); i0 < iEnd; i0 += kTile) {
        for (int32_t j0 = std::max(0, cells.jFirst); j0 < jEnd; j0 += kTile) {
            for (int32_t i = i0; i < std::min(iEnd, i0 + kTile); ++i) {
                const GridCell* column = gridCells + size_t(i) * size_t(n);
                for (int32_t j = j0; j < std::min(jEnd, j0 + kTile); ++j) {
                    const GridCell& c = column[j];
                    // From the top down to the first opaque layer that claims the cell, then
                    // the translucent ones above it mixed in from the bottom up.
                    const uint8_t* colour = none;
                    uint8_t mixed[4];
                    const uint8_t* over[std::size(kFieldLayers)];
                    int weights[std::size(kFieldLayers)];
                    size_t overCount = 0;
                    for (size_t k = painted.size(); k-- > 0;) {
                        const PaintedLayer& layer = painted[k];
                        const int entry = layer.row->entryOf(c, scale);
                        if (entry < 0) continue;
                        const uint8_t* own = layer.palette[size_t(entry)].data();
                        if (layer.weight >= 256) {
                            colour = own;
                            break;
                        }
                        over[overCount] = own;
                        weights[overCount++] = layer.weight;
                    }
                    while (overCount-- > 0) {
                        const uint8_t* top = over[overCount];
                        if (colour == none) {
                            colour = top;
                            continue;
                        }
                        const int w = weights[overCount];
                        for (int ch = 0; ch < 3; ++ch)
                            mixed[ch] = uint8_t((colour[ch] * (256 - w) + top[ch] * w + 128) >> 8);
                        mixed[3] = 255;
                        colour = mixed;
                    }
                    std::memcpy(rgba + (size_t(j) * size_t(n) + size_t(i)) * 4, colour, 4);
                }
            }
        }
    }
}
