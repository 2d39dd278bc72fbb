#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "kit/fk_Vector.h"
#include "planning/BucketQueue.h"
#include "planning/CellRect.h"
#include "planning/ColliderSpan.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"
#include "planning/LayoutChange.h"

// The tools' planner for grids of up to 4096 cells a side: the same marks and distances as
// planDistances (app/DistanceMap.h), made fast enough to re-plan a 1024² grid within a pass,
// and repaired after an edit in far less (replan).
// Each wall asks its collider's offsetTo only for the cells within its bounding box, and the
// breadth-first pass runs on one bordered array of blocked marks and distances with a plain
// array of cell indices as its queue. The demo keeps its own planning.
class GridPlanner {
  public:
    // Marks every cell whose centre lies inside a wall or on its face, gives every cell
    // whose centre is the goal's (and not the start's) distance 0 and fills in the distances
    // from the last of them over the four edge neighbours (or eight), with the clearance band
    // of the options, as planDistances does. Returns that goal cell, if any. The planner keeps
    // its buffers for the next plan.
    //
    // With a zone, with inflation or with options.costField, the distances are a least-cost
    // field instead (docs/layout-format.md): each cell's cost from the zones holding its
    // centre and the inflation near the walls, and a step toward the goal costing the cost of
    // the cell it enters times kEdgeStep or kDiagonalStep, found with a bucket queue.
    std::optional<CellIndex> plan(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                  const fk_Vector& goal, const PlanningOptions& options = {},
                                  const std::vector<LayoutZone>& zones = {});

    // The same plan after the walls or zones changed only within the floor boxes `changed`
    // (changeBetween gives them), on the grid `grid` that the last plan or replan filled: the
    // cells near the boxes are marked again, and only the distances that the change makes longer
    // or shorter are found again (the ones that lost their way to the goal are cleared, then the
    // search runs from the cells around them). Plans the whole grid instead when the last plan
    // had another grid, other options or other balls, or when that is cheaper. Gives exactly
    // what plan() gives.
    std::optional<CellIndex> replan(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                    const fk_Vector& goal, const PlanningOptions& options,
                                    const std::vector<LayoutZone>& zones,
                                    const std::vector<FloorRect>& changed);

    // Whether the last replan repaired the plan before it rather than planning anew.
    bool repaired() const { return repaired_; }
    // The cells the last plan or replan may have changed: the whole grid for a full plan.
    CellRect lastChange() const { return lastChange_; }
    // Whether the last least-cost field had cells beyond the largest value a cell holds (only
    // on grids over 1024 a side, over costly ground); those are left unreached.
    bool saturated() const { return saturated_; }

    // The step lengths of the least-cost field in fixed point: √2 taken as 7/5, so that a path
    // over every cell of a 1024² grid at cost 255 stays within a 32-bit value.
    static constexpr int32_t kEdgeStep = 5, kDiagonalStep = 7;
    // What an unreached cell of the least-cost field holds, and the largest value a reached one
    // may hold.
    static constexpr int32_t kUnreachedCost = std::numeric_limits<int32_t>::max();
    static constexpr int32_t kLargestValue = kUnreachedCost - 1;

  private:
    // What a cell of the field holds besides a distance: -1 unreached, this when blocked.
    static constexpr int32_t kBlocked = -2;
    // ... and this when blocked only by the clearance kept from the walls.
    static constexpr int32_t kBand = -3;

    // What the last full plan was made for: a replan with other inputs plans anew.
    struct Inputs {
        GridGeometry geometry;
        PlanningOptions options;
        fk_Vector start, goal;
        bool costs = false;
        int32_t seed = -1;  // the goal cell's index in field_, -1 when none
        int32_t goalCells = 0;
    };

    void clearField(int32_t n, int32_t unreached);
    // The marking steps, each on the cells of `clip` alone.
    void markWall(const GridGeometry& grid, OrientedBox& wall, const CellRect& clip);
    void markBand(const GridGeometry& grid, OrientedBox& wall, double clearance,
                  const fk_Vector& start, const fk_Vector& goal, const CellRect& clip);
    std::optional<CellIndex> markGoal(const GridGeometry& grid, const fk_Vector& start,
                                      const fk_Vector& goal);
    // The breadth-first pass from the cells queued in queue_[0, count), each holding its value.
    void propagate(size_t count, int32_t neighbours);
    void copyOut(GridView grid) const;
    void copyCell(int32_t k, GridCell& out) const;
    // The cell at index k of field_.
    CellIndex cellOf(int32_t k) const { return {k / stride_ - 1, k % stride_ - 1}; }
    // Copies out the cells that differ from the grid's, and gives the least rect holding them.
    CellRect copyOutChanges(GridView grid) const;

    // The repair's steps: the cells of `rect` marked again, those whose mark or cost changed
    // listed in changed_ (false when the goal's cell is no longer free); then the field
    // repaired around them (false when that grew costlier than a full plan).
    bool remark(const GridGeometry& geometry, ColliderSpan walls, const PlanningOptions& options,
                const std::vector<LayoutZone>& zones, const CellRect& rect);
    bool repairField(int32_t neighbours, int64_t budget);
    // The field found again on the marks as they stand, from the goal or, keeping every value
    // up to `kept` (none of which the change can bear on), from the cells that hold them.
    void refield(int32_t neighbours, int32_t kept = -1);
    std::vector<CellRect> rectsAround(const GridGeometry& geometry,
                                      const std::vector<FloorRect>& changed, double reach) const;
    // The least-cost field's parts: the cells' costs, then the search.
    void planCosts(const GridGeometry& geometry, ColliderSpan walls,
                   std::optional<CellIndex> goalCell, const PlanningOptions& options,
                   const std::vector<LayoutZone>& zones);
    void markZone(const GridGeometry& grid, const LayoutZone& zone, const CellRect& clip);
    void markNearness(const GridGeometry& grid, OrientedBox& wall, double reach,
                      const CellRect& clip);
    void addInflation(const PlanningOptions& options, const CellRect& clip);
    // The least-cost search from the cells queued in buckets_, each holding its value.
    void propagateCosts(int32_t neighbours);

    // Cell (i, j) at (i + 1)·stride_ + j + 1, ringed by blocked cells so that the
    // breadth-first pass needs no bounds checks.
    int32_t stride_ = 0;
    // What an unreached free cell holds: -1 for the breadth-first pass, the largest value for
    // the least-cost search, where any cost found is less.
    int32_t unreached_ = -1;
    std::vector<int32_t> field_;
    std::vector<int32_t> queue_;
    // Laid out as field_: each cell's zone cost (0 in none), its cost, and the squared distance
    // to the nearest wall within the inflation's reach.
    std::vector<uint8_t> zoneCost_, cost_;
    std::vector<float> nearest2_;
    BucketQueue buckets_;

    Inputs last_;
    bool planned_ = false, repaired_ = false, saturated_ = false;
    CellRect lastChange_;
    // The repair's working lists: cells whose mark or cost changed, cells cleared because they
    // lost their way, cells whose value was written, the queue's lists of (value, cell), and a
    // rect's values and costs as they were.
    std::vector<int32_t> changed_, cleared_, written_;
    // The least value next to a changed cell: no value up to it depends on the change.
    int32_t keptUpTo_ = -1;
    std::vector<std::pair<int32_t, int32_t>> heap_, later_;
    std::vector<int32_t> oldField_;
    std::vector<uint8_t> oldCost_;
};
