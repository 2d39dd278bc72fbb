#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "planning/GridMap.h"

// A point of the floor, seen from above: x to the right, z downward.
struct FloorPoint {
    double x = 0.0, z = 0.0;
};

// A wall of the demo's height: its floor centre, its lengths along x and z before the turn,
// and the turn about the vertical (degrees, counter-clockwise seen from above).
struct LayoutWall {
    FloorPoint centre;
    double lengthX = 0.0, lengthZ = 0.0;
    double turnDegrees = 0.0;
};

// A cost zone: a box on the floor like a wall's print (centre, lengths along x and z before the
// turn, turn in degrees counter-clockwise seen from above) that the ball may cross, and what
// entering a cell whose centre lies inside or on it costs.
struct LayoutZone {
    static constexpr int32_t kMinCost = 1, kMaxCost = 255;

    FloorPoint centre;
    double lengthX = 0.0, lengthZ = 0.0;
    double turnDegrees = 0.0;
    int32_t cost = 1;
};

// The balls' radius, the same in every world.
constexpr double kBallRadius = 2.0;

// The estimate of the way left to the goal that the searches of planning/search/ steer by:
// `automatic` is the one that never overestimates on the layout's neighbours (Manhattan with 4,
// octile with 8); a layout may name another, to compare.
enum class SearchHeuristic : uint8_t { automatic, manhattan, octile, euclidean, zero };

// The names a layout gives them, by the enum's value; `automatic` is written by leaving the key
// out, so it has none.
constexpr const char* kSearchHeuristicNames[] = {"", "manhattan", "octile", "euclidean", "zero"};

// How the grid is planned. The defaults are the demo's: no clearance, four neighbours.
struct PlanningOptions {
    // Cells whose centre lies closer than `clearance` to a wall count as blocked, so that the
    // planned path keeps the ball clear of the walls. `clearanceIsBallRadius` records that the
    // layout asked for the ball's radius (`clearance = true`).
    double clearance = 0.0;
    bool clearanceIsBallRadius = false;

    // `clearance = true` and `false`: the one place that says what they mean.
    void clearByBallRadius() {
        clearance = kBallRadius;
        clearanceIsBallRadius = true;
    }
    void noClearance() {
        clearance = 0.0;
        clearanceIsBallRadius = false;
    }
    // 4: steps to the edge neighbours only. 8: diagonal steps too, each counting as one step,
    // never between two blocked edge neighbours.
    int32_t neighbours = 4;

    // Free cells whose centre lies within `inflation` world units of the clearance's edge (of
    // a wall's face without a clearance) cost more to enter: `inflationCost` right at the edge,
    // falling off exponentially (docs/layout-format.md gives the formula). 0: no inflation.
    static constexpr int32_t kMinInflationCost = 1, kMaxInflationCost = 254;
    static constexpr int32_t kDefaultInflationCost = 20;
    double inflation = 0.0;
    int32_t inflationCost = kDefaultInflationCost;
    // `field = "cost"`: the least-cost field even without zones or inflation, to compare.
    bool costField = false;
    // What the searches estimate the way left with; the distance map does not use it.
    SearchHeuristic heuristic = SearchHeuristic::automatic;
};

// Whether a grid planned with these options and this many zones is a least-cost field
// (docs/layout-format.md) rather than step counts: with a zone, with inflation, or when asked.
inline bool plansCosts(const PlanningOptions& options, size_t zoneCount) {
    return zoneCount > 0 || options.inflation > 0.0 || options.costField;
}

// What a world is made of: where the balls stand, the walls, and the grid laid over the floor.
// The ball's radius, the walls' height and the step length are the same in every world. The
// demo's own layout is demoLayout(); users write theirs in TOML (docs/layout-format.md).
struct Layout {
    // Limits a readable layout stays within (docs/layout-format.md says why).
    static constexpr int32_t kMaxCells = 4096;
    static constexpr double kMaxCellSize = 100.0;

    FloorPoint start, goal;
    std::vector<LayoutWall> walls;
    std::vector<LayoutZone> zones;
    // The demo's grid unless a layout says otherwise: the floor is cells × cellSize on a side,
    // centred on the origin.
    int32_t cells = kDemoGeometry.cellsPerSide;
    double cellSize = kDemoGeometry.cellSize;
    PlanningOptions planning;

    double halfFloor() const { return cells * cellSize / 2.0; }
    // True when the grid is planned as a least-cost field rather than by step counts: with a
    // zone, with inflation, or when the layout asks for it.
    bool plansCosts() const { return ::plansCosts(planning, zones.size()); }
};

bool operator==(const FloorPoint& a, const FloorPoint& b);
bool operator==(const LayoutWall& a, const LayoutWall& b);
bool operator==(const LayoutZone& a, const LayoutZone& b);
bool operator==(const PlanningOptions& a, const PlanningOptions& b);
bool operator==(const Layout& a, const Layout& b);

// The demo's walls, a constant so that its world can hold them in storage of their number.
// Wall 0 runs along x between the start and the goal; wall 1 is the same wall turned a quarter,
// running along z. They meet along x = 10.
inline constexpr std::array<LayoutWall, 2> kDemoWalls{
    {{{-2.5, -2.5}, 25.0, 5.0, 0.0}, {{12.5, 2.5}, 25.0, 5.0, 90.0}}};

// The demo's own layout: the L of its two walls between the start and the goal, on the 8 × 8
// grid of 5-unit cells. examples/demo.toml holds the same layout for the tools.
const Layout& demoLayout();
