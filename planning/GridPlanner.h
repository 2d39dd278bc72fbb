#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kit/fk_Vector.h"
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
    std::optional<CellIndex> plan(GridView grid, ColliderSpan walls, const fk_Vector& start,
                                  const fk_Vector& goal, const PlanningOptions& options = {});

  private:
    // What a cell of the field holds besides a distance: -1 unreached, this when blocked.
    static constexpr int32_t kBlocked = -2;
    // ... and this when blocked only by the clearance kept from the walls.
    static constexpr int32_t kBand = -3;

    void clearField(int32_t n);
    void markWall(const GridGeometry& grid, OrientedBox& wall);
    void markBand(const GridGeometry& grid, OrientedBox& wall, double clearance,
                  const fk_Vector& start, const fk_Vector& goal);
    std::optional<CellIndex> markGoal(const GridGeometry& grid, const fk_Vector& start,
                                      const fk_Vector& goal);
    void propagate(int32_t seed, int32_t neighbours);
    void copyOut(GridView grid) const;

    // Cell (i, j) at (i + 1)·stride_ + j + 1, ringed by blocked cells so that the
    // breadth-first pass needs no bounds checks.
    int32_t stride_ = 0;
    std::vector<int32_t> field_;
    std::vector<int32_t> queue_;
};
