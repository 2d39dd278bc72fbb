/*
 * Turns a built world into a plain layout record, then drives a fresh ball through it for each
 * moving mode and keeps the paths. The layout is filled in stages: geometry first, then distances,
 * then the followed path, then the runs. The runs come last because their surroundings are taken
 * from the earlier results.
 */
#include "explorer/trajectory/TrajectoryRecorder.h"

#include <stdexcept>
#include <string>

#include "explorer/trajectory/FollowedPath.h"
#include "explorer/trajectory/ModeRun.h"
#include "motion/BallMotion.h"
#include "planning/DistanceMap.h"
#include "world/DemoScene.h"

const RecordedRun& PlannedLayout::run(MotionMode mode) const {
    for (const RecordedRun& r : runs) {
        if (r.mode == mode) return r;
    }
    throw std::out_of_range(std::string("no run recorded for ") + motionMode(mode).name);
}

RecordedRun recordRun(const MotionModeRow& row, const fk_Vector& start,
                      const MotionSurroundings& around, CellIndex goalCell) {
    fk_Model ball;
    ModeRun run(row, ball, start, goalCell);
    // The body is empty because pass() does the work and its result decides whether to go on.
    while (run.pass(around)) {
    }
    return run.takeRecord();
}

std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, double lengthX, double lengthZ) {
    const fk_Vector c = wall.getPosition();
    const fk_Vector across = (lengthX / 2.0) * wall.getRightVec();
    const fk_Vector along = (lengthZ / 2.0) * wall.getVec();
    // Corners go round the outline, so joining them in order never crosses the box: with c at the
    // origin, across (2,0,0) and along (0,0,1), the (x,z) pairs are (-2,-1), (2,-1), (2,1),
    // (-2,1).
    return {c - across - along, c + across - along, c + across + along, c - across + along};
}

PlannedLayout describeWorld(const World& world) {
    PlannedLayout t;
    t.map = SizedGrid(world.geometry());
    for (size_t k = 0; k < world.walls.size(); ++k) {
        // Model and lengths are paired by index, so both wall lists must keep the same order.
        const LayoutWall& w = world.layout().walls[k];
        t.walls.push_back(floorPrint(world.walls[k], w.lengthX, w.lengthZ));
    }
    t.start = world.startBall.getPosition();
    t.goal = world.goalBall.getPosition();
    t.ballRadius = World::kBallRadius;
    t.planning = world.layout().planning;
    t.zones = world.layout().zones;
    return t;
}

MotionSurroundings surroundingsOf(const PlannedLayout& t, ColliderSpan walls) {
    // The followed path is passed as pointer and length, so t.followed must outlive the result and
    // not be resized meanwhile.
    return {t.ballRadius,
            walls,
            t.map.view(),
            t.goal,
            t.planning.neighbours,
            t.plansCosts(),
            {t.followed.data(), t.followed.size()}};
}

CellIndex goalCellOf(const PlannedLayout& t) {
    return t.map.view().geometry().cellAt(t.goal);
}

void recordRuns(PlannedLayout& t, ColliderSpan walls, MotionModeList modes) {
    const MotionSurroundings around = surroundingsOf(t, walls);
    const CellIndex goalCell = goalCellOf(t);
    // Recording again replaces the old runs, which invalidates references obtained from run().
    t.runs.clear();
    for (const MotionModeRow& row : modes) {
        // Modes without a step get no run, so asking run() for one throws.
        if (row.step) t.runs.push_back(recordRun(row, t.start, around, goalCell));
    }
}

PlannedLayout recordTrajectories() {
    DemoScene<NoViewer> demo;
    demo.build();
    PlannedLayout t = describeWorld(demo.world);
    planDistances(t.map.view(), demo.world);
    searchFollowedPath(t, followedByDefault());
    recordRuns(t, demo.world.wallColliders());
    return t;
}
