#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kit/fk_Vector.h"
#include "planning/BucketQueue.h"
#include "planning/ColliderSpan.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"

// The tools' planner for grids of up to 1024 cells a side: the same marks and distances as
// planDistances (app/DistanceMap.h), made fast enough to re-plan a 1024² grid within a pass.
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

    // The step lengths of the least-cost field in fixed point: √2 taken as 7/5, so that a path
    // over every cell of a 1024² grid at cost 255 stays within a 32-bit value.
    static constexpr int32_t kEdgeStep = 5, kDiagonalStep = 7;

  private:
    // What a cell of the field holds besides a distance: -1 unreached, this when blocked.
    static constexpr int32_t kBlocked = -2;
    // ... and this when blocked only by the clearance kept from the walls.
    static constexpr int32_t kBand = -3;

    void clearField(int32_t n, int32_t unreached);
    void markWall(const GridGeometry& grid, OrientedBox& wall);
    void markBand(const GridGeometry& grid, OrientedBox& wall, double clearance,
                  const fk_Vector& start, const fk_Vector& goal);
    std::optional<CellIndex> markGoal(const GridGeometry& grid, const fk_Vector& start,
                                      const fk_Vector& goal);
    void propagate(int32_t seed, int32_t neighbours);
    void copyOut(GridView grid) const;

    // The least-cost field's parts: the cells' costs, then the search.
    void planCosts(const GridGeometry& geometry, ColliderSpan walls,
                   std::optional<CellIndex> goalCell, const PlanningOptions& options,
                   const std::vector<LayoutZone>& zones);
    void markZone(const GridGeometry& grid, const LayoutZone& zone);
    void markNearness(const GridGeometry& grid, OrientedBox& wall, double reach);
    void addInflation(const PlanningOptions& options);
    void propagateCosts(int32_t seed, int32_t neighbours);
    void copyOutCosts(GridView grid) const;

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
};
