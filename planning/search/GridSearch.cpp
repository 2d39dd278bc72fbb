#include "planning/search/GridSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "planning/GridPlanner.h"

namespace {

int32_t sign(int32_t v) {
    return (v > 0) - (v < 0);
}

}  // namespace

void GridSearch::load(ConstGridView grid, int32_t neighbours) {
    grid_.load(grid, neighbours);
    prepare();
}

void GridSearch::load(const uint8_t* costs, GridGeometry geometry, int32_t neighbours) {
    grid_.load(costs, geometry, neighbours);
    prepare();
}

void GridSearch::prepare() {
    // The buffers grown to the grid and their pages touched here, so that the searches, and
    // the first one's time, are the searches' alone.
    workspace_.begin(grid_, result_.expansion);
    path_.reserve(size_t(grid_.indexCount()));
}

const SearchResult& GridSearch::run(const SearchMethod& asked, CellIndex start, CellIndex goal,
                                    SearchHeuristic heuristic) {
    const auto t0 = std::chrono::steady_clock::now();
    const SearchMethod* method = &asked;
    result_.fallback = nullptr;
    if (method->needsUniformCosts && !grid_.uniform()) {
        result_.fallback = method->fallback;
        method = findSearchMethod("astar");
    }
    result_.ranAs = method->name;
    const SearchRequest request{grid_.indexOf(start), grid_.indexOf(goal), heuristic};
    workspace_.begin(grid_, result_.expansion);
    result_.found = grid_.geometry().contains(start.i, start.j) &&
                    grid_.geometry().contains(goal.i, goal.j) && grid_.isFree(request.start) &&
                    grid_.isFree(request.goal) && method->run(grid_, request, workspace_);
    trace(*method, request.start, request.goal);
    listExpansion();
    result_.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return result_;
}

void GridSearch::trace(const SearchMethod& method, int32_t start, int32_t goal) {
    result_.cells.clear();
    result_.corners.clear();
    result_.cost = -1;
    result_.length = 0.0;
    path_.clear();
    if (!result_.found) return;
    // From the goal back along the parents; the lines between a jump point and its parent
    // filled in cell by cell, an any-angle path's segments left whole.
    for (int32_t c = goal;;) {
        const int32_t parent = workspace_.parent(c);
        const int32_t link = std::abs(parent - c), s = grid_.stride();
        if (method.anyAngle || c == start || link == 1 || (link >= s - 1 && link <= s + 1)) {
            path_.push_back(c);  // a corner, or a neighbour's: no cells between
        } else {
            const CellIndex a = grid_.cellOf(c), b = grid_.cellOf(parent);
            const int32_t step = sign(b.i - a.i) * grid_.stride() + sign(b.j - a.j);
            for (int32_t k = c; k != parent; k += step) path_.push_back(k);
        }
        if (c == start) break;
        c = parent;
    }
    std::reverse(path_.begin(), path_.end());

    const GridGeometry& geometry = grid_.geometry();
    const auto corner = [&](CellIndex c) {
        const fk_Vector p = geometry.cellCenter(c.i, c.j);
        result_.corners.push_back({p.x, p.z});
    };
    // A step's cell from the cell before it and the change of index, without a division: a
    // long path (70 000 cells through a 1024² maze) made it a good part of a search's time.
    const int32_t stride = grid_.stride();
    const auto stepFrom = [&](CellIndex from, int32_t change) {
        const int32_t di = change > 1 ? 1 : change < -1 ? -1 : 0;
        return CellIndex{from.i + di, from.j + change - di * stride};
    };
    int32_t cost = 0;
    double cells = 0.0;  // the length in cells
    CellIndex before{}, turn{};
    for (size_t k = 0; k < path_.size(); ++k) {
        const CellIndex c = k == 0 || method.anyAngle ? grid_.cellOf(path_[k])
                                                      : stepFrom(before, path_[k] - path_[k - 1]);
        result_.cells.push_back(c);
        if (k == 0) {
            corner(c);
            turn = c;
        } else {
            const int32_t di = c.i - before.i, dj = c.j - before.j;
            if (!method.anyAngle) {
                cost += (di != 0 && dj != 0 ? GridPlanner::kDiagonalStep : GridPlanner::kEdgeStep) *
                        grid_.cost(path_[k]);  // the cell the step enters
            }
            // A corner where the way turns: the segment from the last corner to here is not
            // in line with the next step.
            const bool last = k + 1 == path_.size();
            bool straightOn = false;
            if (!last) {
                const CellIndex after = method.anyAngle ? grid_.cellOf(path_[k + 1])
                                                        : stepFrom(c, path_[k + 1] - path_[k]);
                const int32_t ai = after.i - c.i, aj = after.j - c.j;
                straightOn = int64_t(di) * aj == int64_t(dj) * ai && di * ai + dj * aj > 0;
            }
            if (!straightOn) {
                const double ti = c.i - turn.i, tj = c.j - turn.j;
                cells += std::sqrt(ti * ti + tj * tj);
                corner(c);
                turn = c;
            }
        }
        before = c;
    }
    result_.cost = method.anyAngle ? -1 : cost;
    result_.length = cells * geometry.cellSize;
}

void GridSearch::listExpansion() {
    // The search listed its grid indices in the result's own list: made i·n + j in place.
    const int32_t n = grid_.size(), s = grid_.stride();
    for (int32_t& c : result_.expansion) c = (c / s - 1) * n + c % s - 1;
}
