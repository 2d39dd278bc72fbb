// The occupancy grid and the breadth-first distance map, in the demo's world and in small
// changed worlds that show blocked and cut-off cells.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "kit/fk_Material.h"
#include "planning/DistanceMap.h"
#include "planning/GridMap.h"
#include "tests/FileText.h"
#include "world/World.h"

namespace {

const char* const kDemoGrid =
    ". . . . . . . . \n"
    ". S . . . . . . \n"
    ". . . . . . * . \n"
    ". * * * * * * . \n"
    ". . . . . . * . \n"
    ". . . . . G * . \n"
    ". . . . . . * . \n"
    ". . . . . . . . \n"
    "\n";

const char* const kDemoMap =
    "10 11 12 13 14 13 12 11 \n"
    "09 10 11 12 13 12 11 10 \n"
    "08 09 10 11 12 13  * 09 \n"
    "07  *  *  *  *  *  * 08 \n"
    "06 05 04 03 02 01  * 07 \n"
    "05 04 03 02 01 00  * 06 \n"
    "06 05 04 03 02 01  * 05 \n"
    "07 06 05 04 03 02 03 04 \n";

std::string mapText(const GridMap& map) {
    return fileText([&](FILE* out) { printDistanceMap(map.view(), out); });
}

// A clock that advances 3 ms at every reading, so the timing line is predictable.
class SteppingClock : public TimerServices {
  public:
    uint32_t timeGetTime() override { return now_ += 3; }
    void Sleep(uint32_t ms) override { now_ += ms; }
    void timeBeginPeriod(uint32_t) override {}
    void timeEndPeriod(uint32_t) override {}

  private:
    uint32_t now_ = 0xfffffffe;  // the difference is taken across the wrap
};

class DistanceMapTest : public testing::Test {
  protected:
    void SetUp() override {
        fk_InitMaterial();
        world.build(scene);
    }
    std::optional<CellIndex> mark() {
        return markOccupancy(map.view(), world.wallColliders(), world.startBall.getPosition(),
                             world.goalBall.getPosition(), grid);
    }

    fk_Scene scene;
    World world{demoLayout()};
    GridMap map;
    WavefrontQueue queue;
    std::ostringstream grid;
};

TEST(CellGeometryTest, CentresAndIndicesCoverTheFloor) {
    const fk_Vector c = cellCenter(0, 7);
    EXPECT_EQ(c.x, -17.5);
    EXPECT_EQ(c.y, 0.0);
    EXPECT_EQ(c.z, 17.5);
    EXPECT_EQ(cellCenter(-1, 8).x, -22.5);  // no range check: neighbours off the grid too

    struct Case {
        double coordinate;
        int32_t index;
    } cases[] = {
        {-17.5, 0},  {-20.0, 0}, {-24.9, 0},  // truncated toward zero, not rounded down
        {-25.0, -1}, {-15.0, 1}, {17.5, 7},  {19.99, 7}, {20.0, 8}, {1e300, -1}, {-1e300, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(cellIndexOf(c.coordinate), c.index) << c.coordinate;
}

TEST_F(DistanceMapTest, DemoWorldGivesTheKnownGridAndMap) {
    const std::optional<CellIndex> goal = mark();
    EXPECT_EQ(grid.str(), kDemoGrid);
    ASSERT_TRUE(goal);
    EXPECT_EQ(goal->i, 5);
    EXPECT_EQ(goal->j, 5);

    propagateWavefront(map.view(), queue, *goal);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(mapText(map), kDemoMap);
    EXPECT_EQ(map.at(1, 1).distance, 10);  // the start cell, round the open end of wall 0
}

TEST_F(DistanceMapTest, PlanningStageWritesGridTimingAndMapInOrder) {
    SteppingClock clock;
    std::ostringstream text;
    const std::string formatted = fileText([&](FILE* out) {
        printPlanningStage(map.view(), queue, world.wallColliders(), world.startBall.getPosition(),
                           world.goalBall.getPosition(), clock, text, out);
    });
    EXPECT_EQ(text.str(), std::string(kDemoGrid) + "Used time to create the distance map: 3\n");
    EXPECT_EQ(formatted, kDemoMap);
}

TEST_F(DistanceMapTest, CellsNearAWallFaceCountAsBlocked) {
    // Wall 0's top face (z = 0 side) moved to within half a micron of the centres at
    // z = 2.5: those cells count as inside.
    world.walls[0].glTranslate(0, 0, 2.5 - 0.5e-6);
    mark();
    for (int32_t i = 1; i <= 5; ++i) EXPECT_TRUE(map.at(i, 4).blocked) << i;
    EXPECT_FALSE(map.at(0, 4).blocked);
}

TEST_F(DistanceMapTest, StartIsTestedBeforeGoalAndBlockedCellsAreNeither) {
    // Goal ball on the start ball's cell: the cell prints "S" and no cell is the goal.
    world.goalBall.glMoveTo(-12.5, 0, -12.5);
    EXPECT_FALSE(mark());
    EXPECT_EQ(map.at(1, 1).distance, -1);

    // Goal ball inside wall 0: the blocked cell prints "*", no goal cell either.
    world.goalBall.glMoveTo(-7.5, 0, -2.5);
    grid.str("");
    EXPECT_FALSE(mark());
    EXPECT_EQ(grid.str().substr(3 * 17, 16), ". * * * * * * . ");
}

TEST_F(DistanceMapTest, WithoutAGoalCellEveryDistanceStaysUnset) {
    world.goalBall.glMoveTo(7.5 + 1e-3, 0, 7.5);  // off every cell centre
    SteppingClock clock;
    std::ostringstream text;
    FILE* sink = std::tmpfile();
    printPlanningStage(map.view(), queue, world.wallColliders(), world.startBall.getPosition(),
                       world.goalBall.getPosition(), clock, text, sink);
    std::fclose(sink);
    EXPECT_EQ(text.str().find('G'), std::string::npos);
    for (const GridCell& cell : map.cells) EXPECT_EQ(cell.distance, -1);
}

TEST_F(DistanceMapTest, CutOffCellsKeepMinusOne) {
    // Wall 0 stretched across the whole floor seals the start side off from the goal.
    world.colliders[0].setSize(40, 5, 5);
    world.walls[0].glTranslate(2.5, 0, 0);
    mark();
    propagateWavefront(map.view(), queue, {5, 5});
    EXPECT_EQ(map.at(1, 1).distance, -1);
    EXPECT_EQ(map.at(0, 0).distance, -1);
    EXPECT_EQ(mapText(map).substr(0, 24), "-1 -1 -1 -1 -1 -1 -1 -1 ");
    EXPECT_EQ(map.at(0, 4).distance, 6);
}

TEST_F(DistanceMapTest, WavefrontStaysOnTheGridFromACorner) {
    mark();
    map.at(5, 5).distance = -1;
    map.at(7, 7).distance = 0;  // a corner goal: neighbours beyond 7 are skipped
    propagateWavefront(map.view(), queue, {7, 7});
    EXPECT_EQ(map.at(7, 6).distance, 1);
    EXPECT_EQ(map.at(0, 0).distance, 14);
    EXPECT_EQ(map.at(1, 1).distance, 12);
}

}  // namespace
