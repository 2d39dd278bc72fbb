/*
 * Drives one ball from the start, a pass at a time, and records where it goes. Each call of pass
 * first tests whether the run is over, then steps the ball, stores its new position and checks
 * that it moved. Once the run has ended, further calls change nothing.
 */
#include "explorer/trajectory/ModeRun.h"

#include <algorithm>
#include <utility>

#include "kit/fk_MatrixAdmin.h"

ModeRun::ModeRun(const MotionModeRow& row, fk_Model& ball, const fk_Vector& start,
                 CellIndex goalCell)
    : row_(row), ball_(ball), goalCell_(goalCell) {
    // A fresh placement, as a new model has: the step turns the ball from its last heading.
    static_cast<fk_MatrixAdmin&>(ball_) = fk_MatrixAdmin();
    ball_.glMoveTo(start);
    run_.mode = row.mode;
    run_.path.assign(1, start);
}

namespace {

bool before(CellIndex a, CellIndex b) {
    return a.i < b.i || (a.i == b.i && a.j < b.j);
}

}  // namespace

bool ModeRun::inGoal(const GridGeometry& grid, const fk_Vector& p) const {
    const CellIndex c = grid.cellAt(p);
    return c.i == goalCell_.i && c.j == goalCell_.j;
}

std::vector<CellIndex> ModeRun::circledCells(const GridGeometry& grid) const {
    std::vector<CellIndex> cells;
    // Takes one point more than the passes: at the cap of 20000 passes the path has 20001 points,
    // and the scan starts at index 19400 for the last 601.
    const size_t from = run_.path.size() - std::min(run_.path.size(), size_t(kCirclingPasses) + 1);
    for (size_t k = from; k < run_.path.size(); ++k) {
        const CellIndex c = grid.cellAt(run_.path[k]);
        // The list stays sorted, so a cell visited again is found and not added twice.
        const auto at = std::lower_bound(cells.begin(), cells.end(), c, before);
        if (at != cells.end() && at->i == c.i && at->j == c.j) continue;
        if (cells.size() == kMostCircledCells) return {};  // one cell too many: it travels
        cells.insert(at, c);
    }
    return cells;
}

bool ModeRun::pass(const MotionSurroundings& around) {
    if (ended_) return false;
    // Tested before the cap, so a ball that enters the goal cell on its last allowed pass still
    // counts as arrived; a start in the goal cell ends with no pass.
    if (inGoal(around.grid.geometry(), run_.path.back())) {
        run_.end = RunEnd::kGoalCell;
        ended_ = true;
        return false;
    }
    if (run_.passes() == size_t(kMaxPasses)) {
        run_.circled = circledCells(around.grid.geometry());
        run_.end = run_.circled.empty() ? RunEnd::kCap : RunEnd::kCircling;
        ended_ = true;
        return false;
    }
    row_.step(ball_, around);
    run_.path.push_back(ball_.getPosition());
    if ((run_.path.back() - run_.path[run_.path.size() - 2]).dist() < kSeekSettled) {
        run_.end = RunEnd::kStopped;
        ended_ = true;
        return false;
    }
    return true;
}
