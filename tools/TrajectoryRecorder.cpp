#include "tools/TrajectoryRecorder.h"

#include "app/BallMotion.h"
#include "app/DemoScene.h"
#include "app/DistanceMap.h"
#include "app/World.h"

namespace {

// Runs one mode's step pass by pass from `start`, recording the ball's path.
template <class Step>
RunEnd record(std::vector<fk_Vector>& path, const fk_Vector& start, const GridGeometry& grid,
              CellIndex goalCell, Step step) {
    fk_Model ball;
    ball.glMoveTo(start);
    path.assign(1, start);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const CellIndex c = grid.cellAt(path.back());
        if (c.i == goalCell.i && c.j == goalCell.j) return RunEnd::kGoalCell;
        step(ball);
        path.push_back(ball.getPosition());
        if ((path.back() - path[path.size() - 2]).dist() < kSeekSettled) return RunEnd::kStopped;
    }
    const CellIndex c = grid.cellAt(path.back());
    return c.i == goalCell.i && c.j == goalCell.j ? RunEnd::kGoalCell : RunEnd::kCap;
}

}  // namespace

std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, double lengthX, double lengthZ) {
    const fk_Vector c = wall.getPosition();
    const fk_Vector across = (lengthX / 2.0) * wall.getRightVec();
    const fk_Vector along = (lengthZ / 2.0) * wall.getVec();
    return {c - across - along, c + across - along, c + across + along, c - across + along};
}

void recordRuns(Trajectories& t, ColliderSpan walls) {
    const ConstGridView grid = t.map.view();
    const CellIndex goalCell = grid.geometry().cellAt(t.goal);
    t.seekEnd = record(t.seek, t.start, grid.geometry(), goalCell,
                       [&](fk_Model& ball) { seekStep(ball, t.ballRadius, walls, t.goal); });
    t.descentEnd = record(t.descent, t.start, grid.geometry(), goalCell,
                          [&](fk_Model& ball) { descendStep(ball, t.ballRadius, walls, grid); });
}

Trajectories recordTrajectories() {
    Trajectories t;
    DemoScene<NoViewer> demo;
    demo.build();
    World& world = demo.world;
    planDistances(t.map.view(), world.colliders, world.startBall.getPosition(),
                  world.goalBall.getPosition());
    for (const fk_Model& wall : world.walls) {
        t.walls.push_back(floorPrint(wall, World::kWallLength, World::kWallThickness));
    }
    t.start = world.startBall.getPosition();
    t.goal = world.goalBall.getPosition();
    t.ballRadius = World::kBallRadius;
    recordRuns(t, world.colliders);
    return t;
}
