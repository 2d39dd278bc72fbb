#include "tools/TrajectoryRecorder.h"

#include "app/BallMotion.h"
#include "app/DemoScene.h"
#include "app/DistanceMap.h"

namespace {

// The four corners of a wall's box seen from above, from its model's placement and shape,
// so the plot shows the walls wherever the world puts them.
std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, const fk_Block& shape) {
    const fk_Vector c = wall.getPosition();
    const fk_Vector across = (shape.getSize(0) / 2.0) * wall.getRightVec();
    const fk_Vector along = (shape.getSize(2) / 2.0) * wall.getVec();
    return {c - across - along, c + across - along, c + across + along, c - across + along};
}

}  // namespace

Trajectories recordTrajectories() {
    Trajectories t;
    {
        // Each moving mode starts from a freshly set-up world.
        DemoScene<NoViewer> demo;
        demo.build();
        World& world = demo.world;
        planDistances(t.map, world);
        for (int k = 0; k < 2; ++k) t.walls[k] = floorPrint(world.walls[k], world.wallShape);
        t.start = world.startBall.getPosition();
        t.goal = world.goalBall.getPosition();
        t.ballRadius = World::kBallRadius;

        t.seek.push_back(world.startBall.getPosition());
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            seekGoal(world);
            t.seek.push_back(world.startBall.getPosition());
            if ((t.seek.back() - t.seek[t.seek.size() - 2]).dist() < kSeekSettled) break;
        }
    }
    {
        DemoScene<NoViewer> demo;
        demo.build();
        World& world = demo.world;
        const ConstGridView grid = t.map.view();
        t.descent.push_back(world.startBall.getPosition());
        for (int pass = 0; pass < kMaxPasses && !inGoalCell(grid, t.descent.back()); ++pass) {
            descendDistanceMap(world, t.map);
            t.descent.push_back(world.startBall.getPosition());
        }
    }
    return t;
}
