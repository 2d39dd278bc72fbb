// The silent planning core and the motion steps on a layout other than the demo's: a 5 × 5
// grid of 2-unit cells with three walls, as a tool that plans other layouts would use them.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "motion/BallMotion.h"
#include "planning/DistanceMap.h"
#include "planning/SizedGrid.h"
#include "tests/FileText.h"

namespace {

constexpr GridGeometry kSmall{5, 2.0};  // covers -5 to 5 in x and z

std::string mapText(ConstGridView grid) {
    return fileText([&](FILE* out) { printDistanceMap(grid, out); });
}

TEST(GridGeometryTest, OddAndEvenGridsAreCentredOnTheOrigin) {
    struct Case {
        GridGeometry grid;
        int32_t i;
        double centre;
    } centres[] = {
        {kSmall, 0, -4.0},    {kSmall, 2, 0.0},    {kSmall, 4, 4.0},     {kSmall, 5, 6.0},
        {{8, 5.0}, 0, -17.5}, {{8, 5.0}, 7, 17.5}, {{2, 0.5}, 0, -0.25}, {{2, 0.5}, 1, 0.25},
    };
    for (const Case& c : centres) {
        const fk_Vector p = c.grid.cellCenter(c.i, c.i);
        EXPECT_EQ(p.x, c.centre) << c.grid.cellsPerSide << " cells, index " << c.i;
        EXPECT_EQ(p.z, c.centre);
        EXPECT_EQ(c.grid.cellIndexOf(c.centre), c.i);
    }
    EXPECT_EQ(kSmall.halfWidth(), 5.0);
    EXPECT_EQ(kSmall.cellIndexOf(-5.5), 0);  // truncated toward zero, as on the demo's grid
    EXPECT_EQ(kSmall.cellIndexOf(-7.0), -1);
    EXPECT_EQ(kSmall.cellIndexOf(5.0), 5);
    EXPECT_EQ(kSmall.cellIndexOf(1e300), -1);
}

class SmallLayoutTest : public testing::Test {
  protected:
    SmallLayoutTest() : grid(kSmall) {
        // A barrier along x = 0 from z = -5 to 3, and two boxes over single cells.
        place(0, {0, 0, -1}, 2, 8);
        place(1, {-4, 0, 0}, 1, 1);
        place(2, {4, 0, 4}, 1, 1);
        ball.glMoveTo(start);
    }
    void place(int k, const fk_Vector& centre, double sx, double sz) {
        models[k].glMoveTo(centre);
        walls[k].setSize(sx, 2, sz);
        walls[k].attach(&models[k]);
    }

    fk_Model models[3];
    std::vector<OrientedBox> walls{3};
    SizedGrid grid;
    fk_Vector start{-4, 0, -4}, goal{4, 0, -4};
    fk_Model ball;
};

TEST_F(SmallLayoutTest, PlansAroundEveryWallOfTheList) {
    const std::optional<CellIndex> goalCell = planDistances(grid.view(), walls, start, goal);
    ASSERT_TRUE(goalCell);
    EXPECT_EQ(goalCell->i, 4);
    EXPECT_EQ(goalCell->j, 0);
    EXPECT_EQ(mapText(grid.view()),
              "12 11  * 01 00 \n"
              "11 10  * 02 01 \n"
              " * 09  * 03 02 \n"
              "09 08  * 04 03 \n"
              "08 07 06 05  * \n");

    std::ostringstream out;
    printOccupancy(grid.view(), start, out);
    EXPECT_EQ(out.str(),
              "S . * . G \n"
              ". . * . . \n"
              "* . * . . \n"
              ". . * . . \n"
              ". . . . * \n"
              "\n");
}

TEST_F(SmallLayoutTest, PlanningAgainStartsFromCleanMarks) {
    planDistances(grid.view(), walls, start, goal);
    models[0].glMoveTo(0, 0, 20);  // the barrier moved off the grid
    planDistances(grid.view(), walls, start, goal);
    EXPECT_FALSE(grid.view().at(2, 0).blocked);
    EXPECT_EQ(grid.view().at(0, 0).distance, 4);
}

TEST_F(SmallLayoutTest, DescentReachesTheGoalCellRoundTheBarrier) {
    planDistances(grid.view(), walls, start, goal);
    bool passedTheGap = false;
    int passes = 0;
    for (; passes < 2000 && !inGoalCell(grid.view(), ball.getPosition()); ++passes) {
        descendStep(ball, 0.5, walls, grid.view());
        const CellIndex c = kSmall.cellAt(ball.getPosition());
        passedTheGap |= c.i == 2 && c.j == 4;
        if (c.j < 4) {
            ASSERT_NE(c.i, 2) << "in the barrier after " << passes << " passes";
        }
    }
    EXPECT_TRUE(inGoalCell(grid.view(), ball.getPosition()));
    EXPECT_TRUE(passedTheGap);

    // Seeking the goal instead leaves the ball pressed against the barrier's -x face.
    ball.glMoveTo(start);
    for (int pass = 0; pass < 500; ++pass) seekStep(ball, 0.5, walls, goal);
    EXPECT_NEAR(ball.getPosition().x, -1.5, 1e-6);
}

}  // namespace
