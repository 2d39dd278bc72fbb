#include "planning/GridPlanner.h"

#include <algorithm>
#include <cmath>
#include <functional>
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

// The part of `range` within [first, last].
IndexRange clipped(IndexRange range, int32_t first, int32_t last) {
    return {std::max(range.first, first), std::min(range.last, last)};
}

// Cells by value, the least first. A search over step counts queues each cell, while it takes
// cells, at the value taken plus one: a sorted list of the cells it starts from beside a plain
// first-in first-out list does. Over least costs, a binary heap.
class ValueQueue {
  public:
    using Entry = std::pair<int32_t, int32_t>;  // (value, cell)

    ValueQueue(std::vector<Entry>& first, std::vector<Entry>& later, bool unitSteps)
        : first_(first), later_(later), unitSteps_(unitSteps) {
        clear();
    }
    void clear() {
        first_.clear(), later_.clear();
        firstHead_ = laterHead_ = 0;
    }
    // The cells to start from, before start().
    void seed(int32_t value, int32_t cell) { first_.emplace_back(value, cell); }
    void start() {
        if (unitSteps_) {
            std::sort(first_.begin(), first_.end());
        } else {
            std::make_heap(first_.begin(), first_.end(), std::greater<Entry>());
        }
    }
    void push(int32_t value, int32_t cell) {
        if (unitSteps_) {
            later_.emplace_back(value, cell);
        } else {
            first_.emplace_back(value, cell);
            std::push_heap(first_.begin(), first_.end(), std::greater<Entry>());
        }
    }
    bool pop(int32_t* value, int32_t* cell) {
        Entry e;
        if (!unitSteps_) {
            if (first_.empty()) return false;
            std::pop_heap(first_.begin(), first_.end(), std::greater<Entry>());
            e = first_.back();
            first_.pop_back();
        } else {
            const bool fromFirst = firstHead_ < first_.size();
            const bool fromLater = laterHead_ < later_.size();
            if (!fromFirst && !fromLater) return false;
            if (fromFirst && (!fromLater || first_[firstHead_] <= later_[laterHead_])) {
                e = first_[firstHead_++];
            } else {
                e = later_[laterHead_++];
            }
        }
        *value = e.first, *cell = e.second;
        return true;
    }

  private:
    std::vector<Entry>& first_;
    std::vector<Entry>& later_;
    const bool unitSteps_;
    size_t firstHead_ = 0, laterHead_ = 0;
};

bool sameVector(const fk_Vector& a, const fk_Vector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

CellRect wholeGrid(const GridGeometry& grid) {
    return {0, grid.cellsPerSide - 1, 0, grid.cellsPerSide - 1};
}

}  // namespace

namespace {

// The largest step of a least-cost search: the dearest cell entered diagonally.
int32_t maxStep(int32_t neighbours) {
    return 255 * (neighbours == 8 ? GridPlanner::kDiagonalStep : GridPlanner::kEdgeStep);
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

void GridPlanner::markWall(const GridGeometry& grid, OrientedBox& wall, const CellRect& clip) {
    const IndexRange is = clipped(columnsNear(grid, wall, 0.0), clip.iFirst, clip.iLast);
    for (int32_t i = is.first; i <= is.last; ++i) {
        // Of the column, the cells near where the wall crosses it: a turned wall's bounding
        // box holds far more. Within the kit's zero test of 1e-6 a centre still counts.
        double low, high;
        if (!wall.spanAlongZ(grid.cellCenter(i, 0).x, 0.0, 1e-6, &low, &high)) continue;
        const IndexRange js = clipped(cellsCovering(grid, low, high), clip.jFirst, clip.jLast);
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
                           const fk_Vector& start, const fk_Vector& goal, const CellRect& clip) {
    const IndexRange is = clipped(columnsNear(grid, wall, clearance), clip.iFirst, clip.iLast);
    const double clearance2 = clearance * clearance;
    for (int32_t i = is.first; i <= is.last; ++i) {
        // The box grown by the clearance along its axes holds every point that near it.
        double low, high;
        if (!wall.spanAlongZ(grid.cellCenter(i, 0).x, 0.0, clearance, &low, &high)) continue;
        const IndexRange js = clipped(cellsCovering(grid, low, high), clip.jFirst, clip.jLast);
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
                ++last_.goalCells;
            }
        }
    }
    return goalCell;
}

void GridPlanner::propagate(size_t count, int32_t neighbours) {
    const int32_t steps[4] = {-stride_, stride_, -1, 1};  // as the demo: -i, +i, -j, +j
    int32_t* const field = field_.data();
    int32_t* const queue = queue_.data();
    size_t head = 0, tail = count;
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

void GridPlanner::markZone(const GridGeometry& grid, const LayoutZone& zone, const CellRect& clip) {
    const FloorBox box(zone);
    double left = box.corners()[0].x, right = left;
    for (const FloorPoint& corner : box.corners()) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
    }
    const double pad = boundsPad(zone.centre.x, right - left);
    const IndexRange is =
        clipped(cellsCovering(grid, left - pad, right + pad), clip.iFirst, clip.iLast);
    const uint8_t cost = uint8_t(zone.cost);
    for (int32_t i = is.first; i <= is.last; ++i) {
        const double x = grid.cellCenter(i, 0).x;
        double low, high;
        if (!box.spanAlongZ(x, &low, &high)) continue;
        const IndexRange js = clipped(cellsCovering(grid, low, high), clip.jFirst, clip.jLast);
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = js.first; j <= js.last; ++j) {
            if (!box.holds(x, grid.cellCenter(i, j).z)) continue;
            zoneCost_[column + j] = std::max(zoneCost_[column + j], cost);
            cost_[column + j] = std::max(cost_[column + j], cost);
        }
    }
}

void GridPlanner::markNearness(const GridGeometry& grid, OrientedBox& wall, double reach,
                               const CellRect& clip) {
    const IndexRange is = clipped(columnsNear(grid, wall, reach), clip.iFirst, clip.iLast);
    for (int32_t i = is.first; i <= is.last; ++i) {
        double low, high;
        if (!wall.spanAlongZ(grid.cellCenter(i, 0).x, 0.0, reach, &low, &high)) continue;
        const IndexRange js = clipped(cellsCovering(grid, low, high), clip.jFirst, clip.jLast);
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = js.first; j <= js.last; ++j) {
            if (field_[column + j] < 0) continue;  // blocked: free cells hold 0 or unreached_
            const float d2 = float(wall.offsetTo(grid.cellCenter(i, j)).dist2());
            if (d2 < nearest2_[column + j]) nearest2_[column + j] = d2;
        }
    }
}

void GridPlanner::addInflation(const PlanningOptions& options, const CellRect& clip) {
    // extra = round(inflationCost · e^(−3·d / inflation)) for 0 ≤ d ≤ inflation, d the
    // distance past the clearance's edge (docs/layout-format.md).
    const double falloff = 3.0 / options.inflation;
    for (int32_t i = clip.iFirst; i <= clip.iLast; ++i) {
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = clip.jFirst; j <= clip.jLast; ++j) {
            const size_t k = column + j;
            if (!(nearest2_[k] < std::numeric_limits<float>::infinity())) continue;
            const double d = std::max(0.0, std::sqrt(double(nearest2_[k])) - options.clearance);
            if (d > options.inflation) continue;
            const int32_t extra =
                int32_t(std::floor(options.inflationCost * std::exp(-falloff * d) + 0.5));
            cost_[k] = uint8_t(std::min(255, std::max<int32_t>(zoneCost_[k], 1) + extra));
        }
    }
}

void GridPlanner::propagateCosts(int32_t neighbours) {
    const int32_t edges[4] = {-stride_, stride_, -1, 1};  // as the demo: -i, +i, -j, +j
    int32_t* const field = field_.data();
    const uint8_t* const cost = cost_.data();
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
        if (key > kLargestValue - kDiagonalStep * 255) {
            saturated_ = true;  // its steps would count past what a cell holds
            continue;
        }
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

void GridPlanner::copyCell(int32_t k, GridCell& out) const {
    const int32_t v = field_[size_t(k)];
    const bool band = v == kBand;
    const bool blocked = band || v == kBlocked;
    out.blocked = blocked;
    out.inClearance = band;
    out.distance = blocked || v == unreached_ ? -1 : v;
    out.cost = last_.costs ? cost_[size_t(k)] : 1;
    out.zoneCost = last_.costs ? zoneCost_[size_t(k)] : 0;
}

void GridPlanner::copyOut(GridView grid) const {
    const int32_t n = grid.size();
    GridCell* out = grid.cells();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t column = (i + 1) * stride_ + 1;
        for (int32_t j = 0; j < n; ++j, ++out) copyCell(column + j, *out);
    }
}

CellRect GridPlanner::copyOutChanges(GridView grid) const {
    const int32_t n = grid.size();
    CellRect changed;
    GridCell* out = grid.cells();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t column = (i + 1) * stride_ + 1;
        int32_t first = n, last = -1;
        for (int32_t j = 0; j < n; ++j, ++out) {
            GridCell cell;
            copyCell(column + j, cell);
            if (cell.distance == out->distance && cell.blocked == out->blocked &&
                cell.inClearance == out->inClearance && cell.cost == out->cost &&
                cell.zoneCost == out->zoneCost) {
                continue;
            }
            *out = cell;
            first = std::min(first, j), last = j;
        }
        if (last >= 0) changed = changed.joined({i, i, first, last});
    }
    return changed;
}

std::optional<CellIndex> GridPlanner::plan(GridView grid, ColliderSpan walls,
                                           const fk_Vector& start, const fk_Vector& goal,
                                           const PlanningOptions& options,
                                           const std::vector<LayoutZone>& zones) {
    const GridGeometry& geometry = grid.geometry();
    const CellRect all = wholeGrid(geometry);
    const bool costs = plansCosts(options, zones.size());
    last_ = Inputs{geometry, options, start, goal, costs, -1, 0};
    planned_ = true, repaired_ = false, saturated_ = false;
    lastChange_ = all;
    clearField(geometry.cellsPerSide, costs ? kUnreachedCost : -1);
    for (OrientedBox& wall : walls) markWall(geometry, wall, all);
    // After every wall's own cells: a cell inside one wall and near another is the wall's.
    if (options.clearance > 0.0) {
        for (OrientedBox& wall : walls) {
            markBand(geometry, wall, options.clearance, start, goal, all);
        }
    }
    const std::optional<CellIndex> goalCell = markGoal(geometry, start, goal);
    if (goalCell) last_.seed = (goalCell->i + 1) * stride_ + goalCell->j + 1;
    if (costs) {
        planCosts(geometry, walls, goalCell, options, zones);
    } else if (goalCell) {
        // Each free cell enters the queue at most once.
        queue_.resize(size_t(geometry.cellCount()));
        queue_[0] = last_.seed;
        propagate(1, options.neighbours);
    }
    copyOut(grid);
    return goalCell;
}

void GridPlanner::planCosts(const GridGeometry& geometry, ColliderSpan walls,
                            std::optional<CellIndex> goalCell, const PlanningOptions& options,
                            const std::vector<LayoutZone>& zones) {
    const size_t cells = field_.size();
    const CellRect all = wholeGrid(geometry);
    cost_.assign(cells, 1);
    zoneCost_.assign(cells, 0);
    for (const LayoutZone& zone : zones) markZone(geometry, zone, all);
    if (options.inflation > 0.0) {
        nearest2_.assign(cells, std::numeric_limits<float>::infinity());
        for (OrientedBox& wall : walls) {
            markNearness(geometry, wall, options.clearance + options.inflation, all);
        }
        addInflation(options, all);
    }
    if (goalCell) {
        buckets_.reset(maxStep(options.neighbours));
        buckets_.push(0, (goalCell->i + 1) * stride_ + goalCell->j + 1);
        propagateCosts(options.neighbours);
    }
}

std::optional<CellIndex> GridPlanner::replan(GridView grid, ColliderSpan walls,
                                             const fk_Vector& start, const fk_Vector& goal,
                                             const PlanningOptions& options,
                                             const std::vector<LayoutZone>& zones,
                                             const std::vector<FloorRect>& changed) {
    const GridGeometry& geometry = grid.geometry();
    const bool same = planned_ && last_.geometry.cellsPerSide == geometry.cellsPerSide &&
                      last_.geometry.cellSize == geometry.cellSize && last_.options == options &&
                      sameVector(last_.start, start) && sameVector(last_.goal, goal) &&
                      last_.costs == plansCosts(options, zones.size());
    // Several goal cells (cells far smaller than the kit's 1e-6) or none: plan anew.
    if (!same || last_.goalCells != 1) return plan(grid, walls, start, goal, options, zones);
    const double reach = options.clearance + (last_.costs ? options.inflation : 0.0);
    const std::vector<CellRect> rects = rectsAround(geometry, changed, reach);
    int64_t area = 0;
    for (const CellRect& r : rects) area += r.count();
    // Marking a cell again costs about what planning it does; past a quarter of the grid a
    // full plan is as quick.
    const int64_t cells = geometry.cellCount();
    if (area > cells / 4) return plan(grid, walls, start, goal, options, zones);
    changed_.clear(), cleared_.clear(), written_.clear();
    saturated_ = false;
    for (const CellRect& r : rects) {
        if (!remark(geometry, walls, options, zones, r)) {
            return plan(grid, walls, start, goal, options, zones);
        }
    }
    // Where the change reaches far, the marks stay repaired and the field alone is found again.
    // A repair of step counts costs about what finding them again does per cell, and the
    // finding scans the whole grid twice more, so it goes on to half the grid; a repair of
    // costs keeps a heap, several times a full plan's queue per cell, and stops at a sixteenth.
    const int64_t budget = last_.costs ? cells / 16 : cells / 2;
    if (!repairField(options.neighbours, budget)) {
        // Every value up to the least next to a change stays: each is reached without it.
        refield(options.neighbours, keptUpTo_);
        lastChange_ = copyOutChanges(grid);
        return cellOf(last_.seed);
    }
    repaired_ = true;
    CellRect touched;
    for (const CellRect& r : rects) {
        touched = touched.joined(r);
        for (int32_t i = r.iFirst; i <= r.iLast; ++i) {
            for (int32_t j = r.jFirst; j <= r.jLast; ++j) {
                copyCell((i + 1) * stride_ + j + 1, grid.at(i, j));
            }
        }
    }
    for (const int32_t k : written_) {
        const CellIndex c = cellOf(k);
        if (!geometry.contains(c.i, c.j)) continue;
        copyCell(k, grid.at(c.i, c.j));
        touched = touched.joined({c.i, c.i, c.j, c.j});
    }
    lastChange_ = touched;
    return cellOf(last_.seed);
}

std::vector<CellRect> GridPlanner::rectsAround(const GridGeometry& geometry,
                                               const std::vector<FloorRect>& changed,
                                               double reach) const {
    std::vector<CellRect> rects;
    const int32_t n = geometry.cellsPerSide;
    for (const FloorRect& f : changed) {
        // Every cell whose centre lies within the reach of the box, widened as the marking
        // widens a wall's bounds.
        const double padX = reach + boundsPad(f.left, f.right - f.left + reach);
        const double padZ = reach + boundsPad(f.back, f.front - f.back + reach);
        const IndexRange is = cellsCovering(geometry, f.left - padX, f.right + padX);
        const IndexRange js = cellsCovering(geometry, f.back - padZ, f.front + padZ);
        CellRect rect{std::max(is.first, 0), std::min(is.last, n - 1), std::max(js.first, 0),
                      std::min(js.last, n - 1)};
        if (rect.empty()) continue;
        // Overlapping rects are joined, so that no cell is marked twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t k = 0; k < rects.size(); ++k) {
                if (!rects[k].overlaps(rect)) continue;
                rect = rect.joined(rects[k]);
                rects.erase(rects.begin() + std::ptrdiff_t(k));
                merged = true;
                break;
            }
        }
        rects.push_back(rect);
    }
    return rects;
}

bool GridPlanner::remark(const GridGeometry& geometry, ColliderSpan walls,
                         const PlanningOptions& options, const std::vector<LayoutZone>& zones,
                         const CellRect& rect) {
    const bool costs = last_.costs, inflation = costs && options.inflation > 0.0;
    // The rect's cells as they were, then cleared as a new plan clears them.
    oldField_.clear(), oldCost_.clear();
    for (int32_t i = rect.iFirst; i <= rect.iLast; ++i) {
        const size_t column = size_t(i + 1) * stride_ + 1;
        for (int32_t j = rect.jFirst; j <= rect.jLast; ++j) {
            const size_t k = column + j;
            oldField_.push_back(field_[k]);
            field_[k] = unreached_;
            if (!costs) continue;
            oldCost_.push_back(cost_[k]);
            cost_[k] = 1, zoneCost_[k] = 0;
            if (inflation) nearest2_[k] = std::numeric_limits<float>::infinity();
        }
    }
    for (OrientedBox& wall : walls) markWall(geometry, wall, rect);
    if (options.clearance > 0.0) {
        for (OrientedBox& wall : walls) {
            markBand(geometry, wall, options.clearance, last_.start, last_.goal, rect);
        }
    }
    const int32_t seed = last_.seed;
    if (rect.holds(cellOf(seed).i, cellOf(seed).j)) {
        if (field_[size_t(seed)] != unreached_) return false;  // a wall covers the goal
        field_[size_t(seed)] = 0;
    }
    if (costs) {
        for (const LayoutZone& zone : zones) markZone(geometry, zone, rect);
        if (inflation) {
            for (OrientedBox& wall : walls) {
                markNearness(geometry, wall, options.clearance + options.inflation, rect);
            }
            addInflation(options, rect);
        }
    }
    // A free cell whose mark and cost stayed keeps its value; the others are to be found again.
    size_t r = 0;
    for (int32_t i = rect.iFirst; i <= rect.iLast; ++i) {
        const int32_t column = (i + 1) * stride_ + 1;
        for (int32_t j = rect.jFirst; j <= rect.jLast; ++j, ++r) {
            const int32_t k = column + j;
            const int32_t before = oldField_[r], now = field_[size_t(k)];
            const bool wasFree = before >= -1, isFree = now >= -1;
            const bool same = wasFree == isFree && (wasFree || before == now) &&
                              (!costs || oldCost_[r] == cost_[size_t(k)]);
            if (same) {
                if (isFree) field_[size_t(k)] = before;
            } else {
                changed_.push_back(k);
            }
        }
    }
    return true;
}

void GridPlanner::refield(int32_t neighbours, int32_t kept) {
    const bool costs = last_.costs;
    const int32_t step = costs ? maxStep(neighbours) : 1;
    if (kept < 0) {
        for (int32_t& v : field_) {
            if (v >= -1) v = unreached_;  // every free cell; the marks and the border stay
        }
        field_[size_t(last_.seed)] = 0;
        kept = 0;
    } else {
        for (int32_t& v : field_) {
            if (v > kept || v == -1) v = unreached_;  // free cells past the kept values
        }
    }
    // The search starts again from the kept cells a step can leave for a cleared one: those
    // within the largest step of the last kept value.
    const int32_t first = std::max(0, kept - step + 1);
    if (costs) {
        buckets_.reset(step, first);
    } else {
        queue_.resize(size_t(last_.geometry.cellCount()));
    }
    size_t count = 0;
    for (int32_t k = 0; k < int32_t(field_.size()); ++k) {
        const int32_t v = field_[size_t(k)];
        if (v < first || v > kept) continue;
        if (costs) {
            buckets_.push(v, k);
        } else {
            queue_[count++] = k;
        }
    }
    if (costs) {
        propagateCosts(neighbours);
    } else {
        propagate(count, neighbours);
    }
}

bool GridPlanner::repairField(int32_t neighbours, int64_t budget) {
    int32_t* const field = field_.data();
    const uint8_t* const cost = last_.costs ? cost_.data() : nullptr;
    const int32_t stride = stride_, seed = last_.seed, unreached = unreached_;
    // Free cells hold a value or unreached_ (-1 for step counts): blocked and band cells less.
    const auto isFree = [&](int32_t k) { return field[k] >= -1; };
    const auto isReached = [&](int32_t k) { return field[k] >= 0 && field[k] != unreached; };
    // What a step out of u, away from the goal, adds: one, or u's cost times the step.
    const auto edgeStep = [&](int32_t u) { return cost ? kEdgeStep * int64_t(cost[u]) : 1; };
    const auto diagonalStep = [&](int32_t u) {
        return cost ? kDiagonalStep * int64_t(cost[u]) : 1;
    };
    const int32_t edges[4] = {-stride, stride, -1, 1};
    // Calls visit(next, step) for every step out of c that the plan allows: the four edges,
    // and with eight neighbours the diagonals whose two edge cells beside them are free.
    const auto forSteps = [&](int32_t c, auto&& visit) {
        for (const int32_t e : edges) visit(c + e, false);
        if (neighbours != 8) return;
        for (const int32_t di : {-stride, stride}) {
            if (!isFree(c + di)) continue;
            for (const int32_t dj : {-1, 1}) {
                if (isFree(c + dj)) visit(c + di + dj, true);
            }
        }
    };
    // Every cell whose value a change at c may bear on, its steps' cells whatever is free.
    const auto forAround = [&](int32_t c, auto&& visit) {
        for (const int32_t e : edges) visit(c + e);
        if (neighbours != 8) return;
        for (const int32_t di : {-stride, stride}) {
            for (const int32_t dj : {-1, 1}) visit(c + di + dj);
        }
    };
    ValueQueue queue(heap_, later_, cost == nullptr);
    int64_t work = 0;

    // 1. The values that grow: a cell keeps its value only while a neighbour still leads to
    // the goal with it. Taken in the order of the values, so that whether a cell's neighbours
    // lead on is settled before it is asked.
    keptUpTo_ = std::numeric_limits<int32_t>::max();
    for (const int32_t c : changed_) {
        if (c != seed && isFree(c)) field[c] = unreached;
        forAround(c, [&](int32_t k) {
            if (!isReached(k)) return;
            queue.seed(field[k], k);
            keptUpTo_ = std::min(keptUpTo_, field[k]);
        });
    }
    queue.start();
    int32_t value, c;
    while (queue.pop(&value, &c)) {
        if (field[c] != value || c == seed) continue;
        if (++work > budget) return false;
        bool led = false;
        forSteps(c, [&](int32_t u, bool diagonal) {
            if (!led && isReached(u)) {
                led = field[u] + (diagonal ? diagonalStep(u) : edgeStep(u)) == value;
            }
        });
        if (led) continue;
        field[c] = unreached;
        cleared_.push_back(c);
        written_.push_back(c);
        // Only a cell that c led on to can have lost its way with it.
        forSteps(c, [&](int32_t k, bool diagonal) {
            if (isReached(k) && field[k] == value + (diagonal ? diagonalStep(c) : edgeStep(c))) {
                queue.push(field[k], k);
            }
        });
    }

    // 2. The values that shrink or were cleared: the search again from every cell that still
    // has a value next to one that changed or was cleared.
    queue.clear();
    for (const std::vector<int32_t>* list : {&changed_, &cleared_}) {
        for (const int32_t k : *list) {
            if (isReached(k)) queue.seed(field[k], k);
            forAround(k, [&](int32_t around) {
                if (isReached(around)) queue.seed(field[around], around);
            });
        }
    }
    queue.start();
    while (queue.pop(&value, &c)) {
        if (field[c] != value) continue;
        if (++work > budget) return false;
        if (value > kLargestValue - kDiagonalStep * 255) {
            saturated_ = true;  // as the full plan: its steps would count past a cell's room
            continue;
        }
        forSteps(c, [&](int32_t next, bool diagonal) {
            if (!isFree(next)) return;
            const int64_t reached = value + (diagonal ? diagonalStep(c) : edgeStep(c));
            if (field[next] == unreached || reached < field[next]) {
                field[next] = int32_t(reached);
                written_.push_back(next);
                queue.push(int32_t(reached), next);
            }
        });
    }
    return true;
}
