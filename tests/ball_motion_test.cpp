// The ball's two moving modes in the demo's world, run headless pass by pass.

#include <gtest/gtest.h>

#include <vector>

#include "app/BallMotion.h"
#include "app/DistanceMap.h"
#include "app/GridMap.h"
#include "app/MotionMode.h"
#include "app/World.h"
#include "kit/fk_Error.h"
#include "kit/fk_Material.h"

namespace {

// The moving modes as the frame update runs them on the demo's world.
void seekGoal(World& world) {
    seekGoalStep(
        world.startBall,
        {World::kBallRadius, world.wallColliders(), {nullptr, {}}, world.goalBall.getPosition()});
}
void descendDistanceMap(World& world, const GridMap& map) {
    descendMapStep(world.startBall, {World::kBallRadius, world.wallColliders(), map.view(),
                                     world.goalBall.getPosition()});
}

class BallMotionTest : public testing::Test {
  protected:
    void SetUp() override {
        fk_InitMaterial();
        world.build(scene);
        planDistances(map.view(), world);
    }

    CellIndex ballCell() const {
        const fk_Vector p = world.startBall.getPosition();
        return {cellIndexOf(p.x), cellIndexOf(p.z)};
    }

    fk_Scene scene;
    World world{demoLayout()};
    GridMap map;
};

TEST_F(BallMotionTest, DescentGoesAroundTheWallIntoTheGoalCell) {
    // The first target: of the neighbours (0, 1) and (1, 2), both at 9, the one along z wins.
    descendDistanceMap(world, map);
    const fk_Vector first = world.startBall.getVec();
    EXPECT_NEAR(first.x, 0.0, 1e-12);
    EXPECT_NEAR(first.z, 1.0, 1e-12);

    std::vector<std::pair<int32_t, int32_t>> cells{{1, 1}};
    int passes = 1;
    for (; passes < 1000; ++passes) {
        const CellIndex c = ballCell();
        if (c.i != cells.back().first || c.j != cells.back().second) cells.push_back({c.i, c.j});
        if (map.at(c.i, c.j).distance == 0) break;
        descendDistanceMap(world, map);
    }
    const std::vector<std::pair<int32_t, int32_t>> expected{
        {1, 1}, {1, 2}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(cells, expected);
    EXPECT_NEAR(passes, 430, 15);
    const fk_Vector p = world.startBall.getPosition();
    EXPECT_NEAR(p.x, 5.1, 0.1);
    EXPECT_NEAR(p.z, 7.49, 0.1);

    // In the goal cell it stays put.
    for (int pass = 0; pass < 10; ++pass) descendDistanceMap(world, map);
    EXPECT_TRUE(world.startBall.getPosition() == p);
}

TEST_F(BallMotionTest, SeekingTheGoalGetsStuckBehindTheWall) {
    // It slides along wall 0 toward the point straight behind it from the goal...
    for (int pass = 0; pass < 1000; ++pass) seekGoal(world);
    fk_Vector p = world.startBall.getPosition();
    EXPECT_NEAR(p.x, 7.5, 0.05);
    EXPECT_NEAR(p.z, -7.0, 1e-6);
    EXPECT_NEAR(p.y, 0.0, 1e-9);
    // ...and settles there, pressed against the wall, never getting through.
    for (int pass = 0; pass < 3000; ++pass) {
        seekGoal(world);
        ASSERT_LT(world.startBall.getPosition().z, -7.0 + 1e-6);
    }
    p = world.startBall.getPosition();
    EXPECT_NEAR(p.x, 7.5, 1e-6);
    EXPECT_NEAR(p.z, -7.0, 1e-6);
}

TEST_F(BallMotionTest, SeekingTheGoalFromNearbyStepsAcrossIt) {
    world.startBall.glMoveTo(7.5, 0, 7.45);
    fk_ErrorHandler previous = fk_SetErrorHandler([](const fk_ErrorReport&) {});
    for (int pass = 0; pass < 4; ++pass) {
        seekGoal(world);
        EXPECT_LT((world.startBall.getPosition() - world.goalBall.getPosition()).dist(), 0.1);
    }
    fk_SetErrorHandler(previous);
}

TEST_F(BallMotionTest, DescentDoesNothingOffTheMapOrOnDeadCells) {
    struct Case {
        const char* what;
        fk_Vector position;
    } cases[] = {
        {"blocked cell", {-7.5, 0, -2.5}},
        {"outside, beyond 20", {21, 0, 0}},
        {"outside, at -25", {-25, 0, 0}},
        {"goal cell", {7.5, 0, 7.5}},
    };
    for (const Case& c : cases) {
        world.startBall.glMoveTo(c.position);
        descendDistanceMap(world, map);
        EXPECT_EQ((world.startBall.getPosition() - c.position).dist2(), 0.0) << c.what;
        EXPECT_EQ(world.startBall.getVec().z, -1.0) << c.what;  // not even turned
    }

    // An unreached free cell (distance -1) does not move either.
    map.at(0, 0).distance = -1;
    world.startBall.glMoveTo(-17.5, 0, -17.5);
    descendDistanceMap(world, map);
    EXPECT_EQ(world.startBall.getPosition().x, -17.5);

    // Between -25 and -20 the index truncates to 0: the ball is on the grid and moves.
    world.startBall.glMoveTo(-22, 0, -12.5);
    descendDistanceMap(world, map);
    EXPECT_NE(world.startBall.getPosition().x, -22.0);
}

}  // namespace
