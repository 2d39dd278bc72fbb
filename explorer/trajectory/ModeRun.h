#pragma once

#include <utility>
#include <vector>

#include "explorer/trajectory/RecordedRun.h"
#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"
#include "motion/BallMotion.h"
#include "motion/MotionMode.h"
#include "planning/GridGeometry.h"

// One moving mode's run from the start, taken a pass at a time: the recorder runs it to its end
// at once, the live view one pass per frame, so both end their runs alike.
class ModeRun {
  public:
    // Places `ball` at `start` with a fresh heading; the ball must outlive the run.
    ModeRun(const MotionModeRow& row, fk_Model& ball, const fk_Vector& start, CellIndex goalCell);

    // One pass of the mode's step, unless the run has ended: it ends when the ball is in the
    // goal cell, when a pass leaves it where it was, or after kMaxPasses passes, circling or
    // still moving. Returns true while the run goes on.
    bool pass(const MotionSurroundings& around);

    bool ended() const { return ended_; }
    const RecordedRun& record() const { return run_; }
    RecordedRun&& takeRecord() { return std::move(run_); }

  private:
    bool inGoal(const GridGeometry& grid, const fk_Vector& p) const;
    // The cells of the last kCirclingPasses passes, if at most kMostCircledCells; else none.
    std::vector<CellIndex> circledCells(const GridGeometry& grid) const;

    const MotionModeRow& row_;
    fk_Model& ball_;
    CellIndex goalCell_;
    RecordedRun run_;
    bool ended_ = false;
};
