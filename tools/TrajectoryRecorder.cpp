#include "tools/TrajectoryRecorder.h"

#include <cstdio>
#include <ostream>

#include "app/BallMotion.h"
#include "app/DistanceMap.h"
#include "app/World.h"
#include "kit/fk_Scene.h"
#include "platform/TimerServices.h"

namespace {

// The four corners of a wall's box seen from above, from its model's placement and shape,
// so the plot shows the walls wherever the world puts them.
std::array<fk_Vector, 4> floorPrint(const fk_Model& wall, const fk_Block& shape) {
    const fk_Vector c = wall.getPosition();
    const fk_Vector across = (shape.getSize(0) / 2.0) * wall.getRightVec();
    const fk_Vector along = (shape.getSize(2) / 2.0) * wall.getVec();
    return {c - across - along, c + across - along, c + across + along, c - across + along};
}

bool inGoalCell(const GridMap& map, const fk_Vector& p) {
    const int32_t i = cellIndexOf(p.x), j = cellIndexOf(p.z);
    return GridMap::contains(i, j) && map.at(i, j).distance == 0;
}

}  // namespace

Trajectories recordTrajectories() {
    Trajectories t;
    {
        fk_Scene scene;
        World world;
        world.build(scene);
        // The program's planning stage; its console text is not wanted here.
        std::ostream discard(nullptr);
        FILE* null = std::fopen("/dev/null", "w");
        WavefrontQueue queue;
        planDistanceMap(t.map, queue, world, systemTimerServices(), discard, null);
        if (null) std::fclose(null);

        for (int k = 0; k < 2; ++k) t.walls[k] = floorPrint(world.walls[k], world.wallShape);
        t.start = world.startBall.getPosition();
        t.goal = world.goalBall.getPosition();
        t.ballRadius = World::kBallRadius;
    }
    {
        fk_Scene scene;
        World world;
        world.build(scene);
        t.seek.push_back(world.startBall.getPosition());
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            seekGoal(world);
            t.seek.push_back(world.startBall.getPosition());
            if ((t.seek.back() - t.seek[t.seek.size() - 2]).dist() < kSeekSettled) break;
        }
    }
    {
        fk_Scene scene;
        World world;
        world.build(scene);
        t.descent.push_back(world.startBall.getPosition());
        for (int pass = 0; pass < kMaxPasses && !inGoalCell(t.map, t.descent.back()); ++pass) {
            descendDistanceMap(world, t.map);
            t.descent.push_back(world.startBall.getPosition());
        }
    }
    return t;
}
