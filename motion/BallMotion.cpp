#include "motion/BallMotion.h"

#include <optional>

void seekStep(fk_Model& ball, double radius, ColliderSpan walls, const fk_Vector& target) {
    ball.glFocus(target);  // refused on the target itself: the ball keeps its heading
    ball.loTranslate(0.0, 0.0, -kBallStep);
    for (OrientedBox& wall : walls) {
        fk_Vector push;
        // Read afresh for each wall, so the next sees the previous correction.
        if (wall.pushOutSphere(ball.getPosition(), radius, &push)) {
            ball.glTranslate(-push);
        }
    }
}

namespace {

// The first of two neighbours along one axis that is on the grid, free and nearer the goal.
std::optional<CellIndex> firstNearer(ConstGridView grid, int32_t d, CellIndex a, CellIndex b) {
    for (const CellIndex& c : {a, b}) {
        if (grid.contains(c.i, c.j) && !grid.at(c.i, c.j).blocked &&
            grid.at(c.i, c.j).distance < d) {
            return c;
        }
    }
    return std::nullopt;
}

// The first diagonal neighbour nearer the goal whose two edge neighbours beside the step are
// both free, so the ball never cuts a blocked cell's corner.
std::optional<CellIndex> firstNearerDiagonal(ConstGridView grid, int32_t d, CellIndex c) {
    static const CellIndex kDiagonals[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (const CellIndex& step : kDiagonals) {
        const CellIndex n{c.i + step.i, c.j + step.j};
        if (grid.isFree(n.i, n.j) && grid.at(n.i, n.j).distance < d && grid.isFree(n.i, c.j) &&
            grid.isFree(c.i, n.j)) {
            return n;
        }
    }
    return std::nullopt;
}

// Of the neighbours in the order above, the first with the least value below d: where a value
// below d can be one of many, the steepest step down the field.
std::optional<CellIndex> leastNeighbour(ConstGridView grid, int32_t d, CellIndex c,
                                        int32_t neighbours) {
    static const CellIndex kSteps[8] = {{0, -1},  {0, 1},  {-1, 0}, {1, 0},
                                        {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    std::optional<CellIndex> best;
    int32_t least = d;
    for (int k = 0; k < (neighbours == 8 ? 8 : 4); ++k) {
        const CellIndex n{c.i + kSteps[k].i, c.j + kSteps[k].j};
        if (!grid.isFree(n.i, n.j)) continue;
        const int32_t v = grid.at(n.i, n.j).distance;
        if (v < 0 || v >= least) continue;
        if (k >= 4 && !(grid.isFree(n.i, c.j) && grid.isFree(c.i, n.j))) continue;
        best = n;
        least = v;
    }
    return best;
}

}  // namespace

void descendStep(fk_Model& ball, double radius, ColliderSpan walls, ConstGridView grid,
                 int32_t neighbours, bool leastCost) {
    const CellIndex c = grid.geometry().cellAt(ball.getPosition());
    if (!grid.contains(c.i, c.j)) return;
    const int32_t d = grid.at(c.i, c.j).distance;
    if (d == -1) return;

    std::optional<CellIndex> choice;
    if (leastCost) {
        choice = leastNeighbour(grid, d, c, neighbours);
    } else {
        // A neighbour along z wins over one along x.
        choice = firstNearer(grid, d, {c.i, c.j - 1}, {c.i, c.j + 1});
        if (!choice) choice = firstNearer(grid, d, {c.i - 1, c.j}, {c.i + 1, c.j});
        if (!choice && neighbours == 8) choice = firstNearerDiagonal(grid, d, c);
    }
    if (!choice) return;  // always so in the goal cell
    seekStep(ball, radius, walls, grid.geometry().cellCenter(choice->i, choice->j));
}

bool inGoalCell(ConstGridView grid, const fk_Vector& p) {
    const CellIndex c = grid.geometry().cellAt(p);
    return grid.contains(c.i, c.j) && grid.at(c.i, c.j).distance == 0;
}

void seekGoalStep(fk_Model& ball, const MotionSurroundings& around) {
    seekStep(ball, around.radius, around.walls, around.goal);
}

void descendMapStep(fk_Model& ball, const MotionSurroundings& around) {
    descendStep(ball, around.radius, around.walls, around.grid, around.neighbours,
                around.leastCost);
}

namespace {

// The squared distance from p to the segment from a to b.
double squaredToSegment(FloorPoint p, FloorPoint a, FloorPoint b) {
    const double dx = b.x - a.x, dz = b.z - a.z;
    const double along = dx * dx + dz * dz;
    double t = along > 0.0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / along : 0.0;
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    const double ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
    return ex * ex + ez * ez;
}

}  // namespace

void followPathStep(fk_Model& ball, const MotionSurroundings& around) {
    const PathCorners& path = around.path;
    if (path.count == 0) return;
    const fk_Vector at = ball.getPosition();
    const FloorPoint p{at.x, at.z};
    // The segment nearest the ball, the later of two as near: the ball never heads back.
    size_t segment = 0;
    double nearest = squaredToSegment(p, path.points[0], path.points[path.count > 1 ? 1 : 0]);
    for (size_t k = 1; k + 1 < path.count; ++k) {
        const double d = squaredToSegment(p, path.points[k], path.points[k + 1]);
        if (d <= nearest) {
            nearest = d;
            segment = k;
        }
    }
    size_t target = path.count > 1 ? segment + 1 : 0;
    const auto within = [&](size_t k) {
        const double dx = path.points[k].x - p.x, dz = path.points[k].z - p.z;
        return dx * dx + dz * dz <= kBallStep * kBallStep;
    };
    if (within(target) && target + 1 < path.count) ++target;
    seekStep(ball, around.radius, around.walls,
             fk_Vector(path.points[target].x, at.y, path.points[target].z));
}
