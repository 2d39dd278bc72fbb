// The ball's two moving modes in the demo's world, run headless pass by pass.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include <vector>

#include "kit/fk_Error.h"
#include "kit/fk_Material.h"
#include "motion/BallMotion.h"
#include "motion/MotionMode.h"
#include "planning/DistanceMap.h"
#include "planning/GridMap.h"
#include "world/World.h"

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

// Round wall 0's open end by a path of four corners: the ball passes each corner in turn and
// ends on the last; with no path it stays.
TEST_F(BallMotionTest, FollowingAPathPassesEachCornerInTurn) {
    const FloorPoint corners[] = {{-12.5, -12.5}, {-17.5, -7.5}, {-17.5, 7.5}, {7.5, 7.5}};
    MotionSurroundings around{World::kBallRadius, world.wallColliders(), map.view(),
                              world.goalBall.getPosition()};
    followPathStep(world.startBall, around);
    EXPECT_TRUE(world.startBall.getPosition() == fk_Vector(-12.5, 0.0, -12.5));

    around.path = {corners, std::size(corners)};
    size_t next = 1;  // the corner the ball must pass next
    for (int pass = 0; pass < 1000 && next < std::size(corners); ++pass) {
        followPathStep(world.startBall, around);
        const fk_Vector p = world.startBall.getPosition();
        for (size_t k = next + 1; k < std::size(corners); ++k) {
            ASSERT_GT(std::hypot(p.x - corners[k].x, p.z - corners[k].z), 0.2)
                << "corner " << k << " before corner " << next << " at pass " << pass;
        }
        if (std::hypot(p.x - corners[next].x, p.z - corners[next].z) <= 0.2) ++next;
    }
    EXPECT_EQ(next, std::size(corners));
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
    // The ball heads along -z, the goal stands at (7.5, 7.5). From 0.05 short of it a step of
    // 0.1 carries the ball 0.05 beyond; it turns and steps back, never within 1e-6 of the goal,
    // so no turn is refused. On the goal itself the turn is refused (reported by the kit) and
    // the ball steps along the heading it has; the step back ends on the goal again.
    struct Case {
        const char* what;
        double z;
        double path[4];  // z after each pass; x stays 7.5
        size_t refusedTurns;
    } cases[] = {
        {"0.05 short of the goal", 7.45, {7.55, 7.45, 7.55, 7.45}, 0},
        {"on the goal", 7.5, {7.4, 7.5, 7.6, 7.5}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.startBall.glMoveTo(7.5, 0, c.z);
        ASSERT_TRUE(world.startBall.glFocus(7.5, 0, c.z - 1));
        std::vector<fk_ErrorReport> reports;
        fk_ErrorHandler previous =
            fk_SetErrorHandler([&](const fk_ErrorReport& r) { reports.push_back(r); });
        for (int pass = 0; pass < 4; ++pass) {
            seekGoal(world);
            const fk_Vector p = world.startBall.getPosition();
            EXPECT_NEAR(p.x, 7.5, 1e-9) << "pass " << pass;
            EXPECT_NEAR(p.y, 0.0, 1e-9) << "pass " << pass;
            EXPECT_NEAR(p.z, c.path[pass], 1e-9) << "pass " << pass;
        }
        fk_SetErrorHandler(previous);
        EXPECT_EQ(reports.size(), c.refusedTurns);
        for (const fk_ErrorReport& r : reports) {
            EXPECT_EQ(r.className, "fk_MatrixAdmin");
            EXPECT_EQ(r.functionName, "glFocus");
        }
    }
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

    // Between -25 and -20 the index truncates to 0: the ball is on the grid, in cell (0, 1) at
    // 9, and steps 0.1 toward the centre of (0, 2) at 8, in x and z alike.
    const fk_Vector from(-22, 0, -12.5), target(-17.5, 0, -7.5);
    world.startBall.glMoveTo(from);
    descendDistanceMap(world, map);
    fk_Vector toward = target - from;
    ASSERT_TRUE(toward.normalize());
    const fk_Vector expected = from + 0.1 * toward;
    const fk_Vector p = world.startBall.getPosition();
    EXPECT_NEAR(p.x, expected.x, 1e-9);
    EXPECT_NEAR(p.y, expected.y, 1e-9);
    EXPECT_NEAR(p.z, expected.z, 1e-9);

    // An unreached free cell (distance -1) does not move either, in any direction.
    map.at(0, 0).distance = -1;
    const fk_Vector unreached(-17.5, 0, -17.5);
    world.startBall.glMoveTo(unreached);
    const fk_Vector heading = world.startBall.getVec();
    descendDistanceMap(world, map);
    EXPECT_EQ((world.startBall.getPosition() - unreached).dist2(), 0.0);
    EXPECT_EQ((world.startBall.getVec() - heading).dist2(), 0.0);  // not even turned
}

}  // namespace
