#include "planning/GridPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "planning/FloorBox.h"

namespace {

// How far beyond a wall's bounding box a cell centre is still asked about: the kit's zero
// test counts an offset below 1e-6 as none, and the axes carry rounding. Far more than both.
double boundsPad(double centre, double halfSide) {
    return 1e-5 + 1e-9 * (std::fabs(centre) + halfSide);
}

// The cell indices from one below the first cell centre at or above `low` to one above the
// last at or below `high`, clipped to the grid: widened by a cell, so that rounding in the
// conversion can drop none. Empty (first > last) when the span misses the grid.
struct IndexRange {
    int32_t first, last;
};

IndexRange cellsCovering(const GridGeometry& grid, double low, double high) {
    const int32_t n = grid.cellsPerSide;
    if (!(low <= high)) return {0, n - 1};  // not a number: ask every cell
    // Cell i's centre is (i - o)·s - s/2 with o = n/2 - 1 (GridGeometry::cellCenter).
    const double o = n / 2.0 - 1.0, s = grid.cellSize;
    const double first = std::ceil((low + s / 2.0) / s + o) - 1.0;
    const double last = std::floor((high + s / 2.0) / s + o) + 1.0;
    if (!(first <= last)) return {0, n - 1};
    return {int32_t(std::clamp(first, 0.0, double(n))), int32_t(std::clamp(last, -1.0, n - 1.0))};
}

// The columns of cells whose centre may lie within `reach` of the wall: all when the wall
// has no bounds.
IndexRange columnsNear(const GridGeometry& grid, OrientedBox& wall, double reach) {
    fk_Vector centre, half;
    if (!wall.worldBounds(&centre, &half)) return {0, grid.cellsPerSide - 1};
    const double pad = reach + boundsPad(centre.x, half.x + reach);
    return cellsCovering(grid, centre.x - half.x - pad, centre.x + half.x + pad);
}

}  // namespace

void GridPlanner::clearField(int32_t n, int32_t unreached) {
    stride_ = n + 2;
    unreached_ = unreached;
    field_.assign(size_t(stride_) * size_t(stride_), unreached);
    for (int32_t k = 0; k < stride_; ++k) {
        field_[k] = field_[size_t(stride_ - 1) * stride_ + k] = kBlocked;
        field_[size_t(k) * stride_] = field_[size_t(k) * stride_ + stride_ - 1] = kBlocked;
    }
}

void GridPlanner::markWall(const GridGeometry& grid, OrientedBox& wall) {
    const IndexRange is = columnsNear(grid, wall, 0.0);
    for (int32_t i = is.first; i <= is.last; ++i) {
        // Of the column, the cells near where the wall crosses it: a turned wall's bounding
        // box holds far more. Within the kit's zero test of 1e-6 a centre still counts.
        double low, high;
        if (!wall.spanAlongZ(grid.cellCenter(i, 0).x, 0.0, 1e-6, &low, &high)) continue;
        const IndexRange js = cellsCovering(grid, low, high);
        int32_t* column = &field_[size_t(i + 1) * stride_ + 1];
        for (int32_t j = js.first; j <= js.last; ++j) {
            // The collider's own test on the same centre as the demo's marking: the same cells.
            if (column[j] != kBlocked && wall.offsetTo(grid.cellCenter(i, j)).isZero()) {
                column[j] = kBlocked;
            }
        }
    }
}

void GridPlanner::markBand(const GridGeometry& grid, OrientedBox& wall, double clearance,
                           const fk_Vector& start, const fk_Vector& goal) {
    const IndexRange is = columnsNear(grid, wall, clearance);
    const double clearance2 = clearance * clearance;
    for (int32_t i = is.first; i <= is.last; ++i) {
        // The box grown by the clearance along its axes holds every point that near it.
        double low, high;
        if (!wall.spanAlongZ(grid.cellCenter(i, 0).x, 0.0, clearance, &low, &high)) continue;
        const IndexRange js = cellsCovering(grid, low, high);
        int32_t* column = &field_[size_t(i + 1) * stride_ + 1];
        for (int32_t j = js.first; j <= js.last; ++j) {
            if (column[j] != unreached_) continue;  // a wall's own, or already in the band
            const fk_Vector p = grid.cellCenter(i, j);
            // The balls' own cells stay free, as in planDistances.
            if (p == start || p == goal) continue;
            if (wall.offsetTo(p).dist2() < clearance2) column[j] = kBand;
        }
    }
}

std::optional<CellIndex> GridPlanner::markGoal(const GridGeometry& grid, const fk_Vector& start,
                                               const fk_Vector& goal) {
    // Only a centre within the kit's 1e-6 of the goal can be equal to it.
    const double padX = boundsPad(goal.x, 1e-6), padZ = boundsPad(goal.z, 1e-6);
    const IndexRange is = cellsCovering(grid, goal.x - padX, goal.x + padX);
    const IndexRange js = cellsCovering(grid, goal.z - padZ, goal.z + padZ);
    std::optional<CellIndex> goalCell;
    // In the demo's order, j outer: where cells are so small that several centres equal the
    // goal, each gets distance 0 and the last is the seed.
    for (int32_t j = js.first; j <= js.last; ++j) {
        for (int32_t i = is.first; i <= is.last; ++i) {
            int32_t& cell = field_[size_t(i + 1) * stride_ + j + 1];
            const fk_Vector p = grid.cellCenter(i, j);
            if (cell != kBlocked && !(p == start) && p == goal) {
                cell = 0;
                goalCell = CellIndex{i, j};
            }
        }
    }
    return goalCell;
}

void GridPlanner::propagate(int32_t seed, int32_t neighbours) {
    const int32_t steps[4] = {-stride_, stride_, -1, 1};  // as the demo: -i, +i, -j, +j
    int32_t* const field = field_.data();
    int32_t* const queue = queue_.data();
    size_t head = 0, tail = 0;
    queue[tail++] = seed;
    while (head < tail) {
        const int32_t c = queue[head++];
        const int32_t d = field[c] + 1;
        for (const int32_t step : steps) {
            const int32_t next = c + step;
            if (field[next] != -1) continue;  // blocked, the border, or reached
            field[next] = d;
            queue[tail++] = next;
        }
        if (neighbours != 8) continue;
        // A diagonal step only where both edge neighbours beside it are free (not blocked, in
        // the band or the border): never across a blocked cell's corner.
        for (const int32_t di : {-stride_, stride_}) {
            if (field[c + di] < -1) continue;
            for (const int32_t dj : {-1, 1}) {
                const int32_t next = c + di + dj;
                if (field[next] != -1 || field[c + dj] < -1) continue;
                field[next] = d;
                queue[tail++] = next;
            }
        }
    }
}

void GridPlanner::copyOut(GridView grid) const {
    const int32_t n = grid.size();
    GridCell* out = grid.cells();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t* column = &field_[size_t(i + 1) * stride_ + 1];
        for (int32_t j = 0; j < n; ++j, ++out) {
            const bool band = column[j] == kBand;
            const bool blocked = band || column[j] == kBlocked;
            out->blocked = blocked;
            out->inClearance = band;
            out->distance = blocked ? -1 : column[j];
            out->cost = 1;
            out->zoneCost = 0;
        }
    }
}

void GridPlanner::markZone(const GridGeometry& grid, const LayoutZone& zone) {
    const FloorBox box(zone);
    double left = box.corners()[0].x, right = left;
    for (const FloorPoint& corner : box.corners()) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
    }
    const double pad = boundsPad(zone.centre.x, right - left);
    const IndexRange is = cellsCovering(grid, left - pad, right + pad);
    const uint8_t cost = uint8_t(zone.cost);
    for (int32_t i = is.first; i <= is.last; ++i) {
        const double x = grid.cellCenter(i, 0).x;
        double low, high;
        if (!box.spanAlongZ(x, &low, &high)) continue;
        const IndexRange js = cellsCovering(grid, low, high);
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = js.first; j <= js.last; ++j) {
            if (!box.holds(x, grid.cellCenter(i, j).z)) continue;
            zoneCost_[column + j] = std::max(zoneCost_[column + j], cost);
            cost_[column + j] = std::max(cost_[column + j], cost);
        }
    }
}

void GridPlanner::markNearness(const GridGeometry& grid, OrientedBox& wall, double reach) {
    const IndexRange is = columnsNear(grid, wall, reach);
    for (int32_t i = is.first; i <= is.last; ++i) {
        double low, high;
        if (!wall.spanAlongZ(grid.cellCenter(i, 0).x, 0.0, reach, &low, &high)) continue;
        const IndexRange js = cellsCovering(grid, low, high);
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = js.first; j <= js.last; ++j) {
            if (field_[column + j] < 0) continue;  // blocked: free cells hold 0 or unreached_
            const float d2 = float(wall.offsetTo(grid.cellCenter(i, j)).dist2());
            if (d2 < nearest2_[column + j]) nearest2_[column + j] = d2;
        }
    }
}

void GridPlanner::addInflation(const PlanningOptions& options) {
    // extra = round(inflationCost · e^(−3·d / inflation)) for 0 ≤ d ≤ inflation, d the
    // distance past the clearance's edge (docs/layout-format.md).
    const double falloff = 3.0 / options.inflation;
    for (size_t k = 0; k < nearest2_.size(); ++k) {
        if (!(nearest2_[k] < std::numeric_limits<float>::infinity())) continue;
        const double d = std::max(0.0, std::sqrt(double(nearest2_[k])) - options.clearance);
        if (d > options.inflation) continue;
        const int32_t extra =
            int32_t(std::floor(options.inflationCost * std::exp(-falloff * d) + 0.5));
        cost_[k] = uint8_t(std::min(255, std::max<int32_t>(zoneCost_[k], 1) + extra));
    }
}

void GridPlanner::propagateCosts(int32_t seed, int32_t neighbours) {
    const int32_t edges[4] = {-stride_, stride_, -1, 1};  // as the demo: -i, +i, -j, +j
    int32_t* const field = field_.data();
    const uint8_t* const cost = cost_.data();
    buckets_.reset(255 * (neighbours == 8 ? kDiagonalStep : kEdgeStep));
    buckets_.push(0, seed);
    // Blocked cells and the border hold negative values: never more than a cost.
    const auto relax = [&](int32_t next, int32_t value) {
        if (value < field[next]) {
            field[next] = value;
            buckets_.push(value, next);
        }
    };
    int32_t key, c;
    while (buckets_.pop(&key, &c)) {
        if (field[c] != key) continue;  // queued again since with a lower value
        // The field runs from the goal outward: a step from a neighbour into c, toward the
        // goal, enters c and costs c's cost.
        const int32_t edge = key + kEdgeStep * cost[c];
        for (const int32_t step : edges) relax(c + step, edge);
        if (neighbours != 8) continue;
        const int32_t diagonal = key + kDiagonalStep * cost[c];
        // A diagonal step only where both edge neighbours beside it are free, as the
        // breadth-first pass: free cells hold a value or unreached_, both at least 0.
        for (const int32_t di : {-stride_, stride_}) {
            if (field[c + di] < 0) continue;
            for (const int32_t dj : {-1, 1}) {
                if (field[c + dj] >= 0) relax(c + di + dj, diagonal);
            }
        }
    }
}

void GridPlanner::copyOutCosts(GridView grid) const {
    const int32_t n = grid.size();
    GridCell* out = grid.cells();
    for (int32_t i = 0; i < n; ++i) {
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = 0; j < n; ++j, ++out) {
            const int32_t v = field_[column + j];
            const bool band = v == kBand;
            const bool blocked = band || v == kBlocked;
            out->blocked = blocked;
            out->inClearance = band;
            out->distance = blocked || v == unreached_ ? -1 : v;
            out->cost = cost_[column + j];
            out->zoneCost = zoneCost_[column + j];
        }
    }
}

std::optional<CellIndex> GridPlanner::plan(GridView grid, ColliderSpan walls,
                                           const fk_Vector& start, const fk_Vector& goal,
                                           const PlanningOptions& options,
                                           const std::vector<LayoutZone>& zones) {
    const GridGeometry& geometry = grid.geometry();
    const bool costs = plansCosts(options, zones.size());
    clearField(geometry.cellsPerSide, costs ? std::numeric_limits<int32_t>::max() : -1);
    for (OrientedBox& wall : walls) markWall(geometry, wall);
    // After every wall's own cells: a cell inside one wall and near another is the wall's.
    if (options.clearance > 0.0) {
        for (OrientedBox& wall : walls) markBand(geometry, wall, options.clearance, start, goal);
    }
    const std::optional<CellIndex> goalCell = markGoal(geometry, start, goal);
    if (costs) {
        planCosts(geometry, walls, goalCell, options, zones);
        copyOutCosts(grid);
        return goalCell;
    }
    if (goalCell) {
        // Each free cell enters the queue at most once.
        queue_.resize(size_t(geometry.cellCount()));
        propagate((goalCell->i + 1) * stride_ + goalCell->j + 1, options.neighbours);
    }
    copyOut(grid);
    return goalCell;
}

void GridPlanner::planCosts(const GridGeometry& geometry, ColliderSpan walls,
                            std::optional<CellIndex> goalCell, const PlanningOptions& options,
                            const std::vector<LayoutZone>& zones) {
    const size_t cells = field_.size();
    cost_.assign(cells, 1);
    zoneCost_.assign(cells, 0);
    for (const LayoutZone& zone : zones) markZone(geometry, zone);
    if (options.inflation > 0.0) {
        nearest2_.assign(cells, std::numeric_limits<float>::infinity());
        for (OrientedBox& wall : walls) {
            markNearness(geometry, wall, options.clearance + options.inflation);
        }
        addInflation(options);
    }
    if (goalCell) {
        propagateCosts((goalCell->i + 1) * stride_ + goalCell->j + 1, options.neighbours);
    }
}
