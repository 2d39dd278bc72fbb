#include "app/BallMotion.h"

#include <optional>

void seekStep(World& world, const fk_Vector& target) {
    fk_Model& ball = world.startBall;
    ball.glFocus(target);  // refused on the target itself: the ball keeps its heading
    ball.loTranslate(0.0, 0.0, -kBallStep);
    for (OrientedBox& collider : world.colliders) {
        fk_Vector push;
        // Read afresh for each wall, so the second sees the first correction.
        if (collider.pushOutSphere(ball.getPosition(), World::kBallRadius, &push)) {
            ball.glTranslate(-push);
        }
    }
}

void seekGoal(World& world) {
    seekStep(world, world.goalBall.getPosition());
}

namespace {

// The first of two neighbours along one axis that is on the grid, free and nearer the goal.
std::optional<CellIndex> firstNearer(const GridMap& map, int32_t d, CellIndex a, CellIndex b) {
    for (const CellIndex& c : {a, b}) {
        if (GridMap::contains(c.i, c.j) && !map.at(c.i, c.j).blocked &&
            map.at(c.i, c.j).distance < d) {
            return c;
        }
    }
    return std::nullopt;
}

}  // namespace

void descendDistanceMap(World& world, const GridMap& map) {
    const fk_Vector p = world.startBall.getPosition();
    const int32_t i = cellIndexOf(p.x), j = cellIndexOf(p.z);
    if (!GridMap::contains(i, j)) return;
    const int32_t d = map.at(i, j).distance;
    if (d == -1) return;

    // A neighbour along z wins over one along x.
    std::optional<CellIndex> choice = firstNearer(map, d, {i, j - 1}, {i, j + 1});
    if (!choice) choice = firstNearer(map, d, {i - 1, j}, {i + 1, j});
    if (!choice) return;  // always so in the goal cell
    seekStep(world, cellCenter(choice->i, choice->j));
}
