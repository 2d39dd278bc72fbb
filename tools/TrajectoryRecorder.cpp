/*
 * Replays the demo's motion without a window and keeps the ball's position after each pass. The
 * scene is built and described first, then distances are planned into the described map, and only
 * then are the runs recorded, since they read that map. Each run gets its own ball, so one mode
 * cannot disturb another.
 */
#include "tools/TrajectoryRecorder.h"

#include <stdexcept>
#include <string>

#include "app/BallMotion.h"
#include "app/DemoScene.h"
#include "app/DistanceMap.h"

const RecordedRun& Trajectories::run(MotionMode mode) const {
    for (const RecordedRun& r : runs) {
        if (r.mode == mode) return r;
    }
    // Reached for a mode without a step function, as recordRuns skips those.
    throw std::out_of_range(std::string("no run recorded for ") + motionMode(mode).name);
}

RecordedRun recordRun(const MotionModeRow& row, const fk_Vector& start,
                      const MotionSurroundings& around, CellIndex goalCell) {
    const GridGeometry& grid = around.grid.geometry();
    auto inGoal = [&](const fk_Vector& p) {
        const CellIndex c = grid.cellAt(p);
        return c.i == goalCell.i && c.j == goalCell.j;
    };
    RecordedRun run;
    run.mode = row.mode;
    fk_Model ball;
    ball.glMoveTo(start);
    run.path.assign(1, start);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        // Tested before stepping, so a ball that starts in the goal cell gives a path of one point
        // and no passes.
        if (inGoal(run.path.back())) {
            run.end = RunEnd::kGoalCell;
            return run;
        }
        row.step(ball, around);
        run.path.push_back(ball.getPosition());
        if ((run.path.back() - run.path[run.path.size() - 2]).dist() < kSeekSettled) {
            run.end = RunEnd::kStopped;
            return run;
        }
    }
    // The last allowed pass has not been tested for the goal yet.
    run.end = inGoal(run.path.back()) ? RunEnd::kGoalCell : RunEnd::kCap;
    return run;
}

std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, double lengthX, double lengthZ) {
    const fk_Vector c = wall.getPosition();
    const fk_Vector across = (lengthX / 2.0) * wall.getRightVec();
    const fk_Vector along = (lengthZ / 2.0) * wall.getVec();
    // The corners go round the outline in order, so joining them gives a rectangle and not a
    // crossed shape.
    return {c - across - along, c + across - along, c + across + along, c - across + along};
}

Trajectories describeWorld(const World& world) {
    Trajectories t;
    t.map = SizedGrid(world.geometry());
    for (size_t k = 0; k < world.walls.size(); ++k) {
        const LayoutWall& w = world.layout().walls[k];
        t.walls.push_back(floorPrint(world.walls[k], w.lengthX, w.lengthZ));
    }
    t.start = world.startBall.getPosition();
    t.goal = world.goalBall.getPosition();
    t.ballRadius = World::kBallRadius;
    return t;
}

void recordRuns(Trajectories& t, ColliderSpan walls) {
    const ConstGridView grid = t.map.view();
    const CellIndex goalCell = grid.geometry().cellAt(t.goal);
    const MotionSurroundings around{t.ballRadius, walls, grid, t.goal};
    // Makes a repeated call replace the earlier runs, which ends references obtained from run().
    t.runs.clear();
    for (const MotionModeRow& row : kMotionModes) {
        if (row.step) t.runs.push_back(recordRun(row, t.start, around, goalCell));
    }
}

Trajectories recordTrajectories() {
    DemoScene<NoViewer> demo;
    demo.build();
    Trajectories t = describeWorld(demo.world);
    planDistances(t.map.view(), demo.world);
    recordRuns(t, demo.world.wallColliders());
    return t;
}
