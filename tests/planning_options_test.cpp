// The [planning] options: a clearance that keeps the planned path where the ball fits, and
// eight neighbours with diagonal steps that never cut a blocked cell's corner.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/plan_report/LayoutPlan.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "planning/DistanceMap.h"
#include "tests/FileText.h"
#include "world/DemoScene.h"

namespace {

Layout parsed(const std::string& text) {
    Layout layout;
    LayoutError error;
    EXPECT_TRUE(parseLayout(text, "test.toml", layout, error)) << error.text();
    return layout;
}

// The layout planned as layout_explorer plans it, with every moving mode run from the start.
struct Planned {
    explicit Planned(const Layout& layout) : demo(layout) {
        demo.build();
        std::ostringstream text;
        fileText([&](FILE* out) { t = planAndReport(demo.world, text, out); });
    }
    std::string map() const {
        return fileText([&](FILE* out) { printDistanceMap(t.map.view(), out); });
    }
    DemoScene<NoViewer> demo;
    PlannedLayout t;
};

// Single walls where the descent heads for a cell just past the wall's end, closer to the wall
// than the ball can get: it stalls pressed against the wall. With the ball's clearance those
// cells are blocked and the descent goes round into the goal cell.
TEST(ClearanceTest, TheDescentThatStallsAgainstAWallArrivesWithTheBallsClearance) {
    const struct {
        const char* name;
        const char* layout;
    } stalls[] = {
        {"thin wall, start below its end",
         "start = [11.5, 15.5]\ngoal = [12.9, 9.4]\n[grid]\ncells = 10\ncell_size = 4\n"
         "[[wall]]\ncentre = [8.0, 12.7]\nsize = [15.8, 2.5]\n"},
        {"wall across the way, start behind it",
         "start = [4.9, -8.8]\ngoal = [15.7, 17.5]\n[grid]\ncells = 10\ncell_size = 4\n"
         "[[wall]]\ncentre = [-0.2, -4.0]\nsize = [16.7, 3.5]\n"},
        {"the demo's grid, a thin wall beside the goal",
         "start = [-10.6, 9.2]\ngoal = [-8.4, 4.8]\n"
         "[[wall]]\ncentre = [-10.4, 5.1]\nsize = [21.1, 2.2]\n"},
        {"a turned wall",
         "start = [8.6, -0.9]\ngoal = [-3.1, 16.5]\n[grid]\ncells = 10\ncell_size = 4\n"
         "[[wall]]\ncentre = [4.0, 14.1]\nsize = [11.3, 4.7]\nturn = 30\n"},
    };
    for (const auto& stall : stalls) {
        SCOPED_TRACE(stall.name);
        const Planned without(parsed(stall.layout));
        EXPECT_EQ(without.t.run(MotionMode::kDescendMap).end, RunEnd::kStopped);
        const Planned with(parsed(std::string(stall.layout) + "[planning]\nclearance = true\n"));
        EXPECT_EQ(with.t.run(MotionMode::kDescendMap).end, RunEnd::kGoalCell);
    }
}

TEST(ClearanceTest, BlocksExactlyTheFreeCellsCloserThanTheClearanceButTheBalls) {
    // 5 cells of 2 (centres at -4, -2, 0, 2, 4); a wall covering x -1..1 at z -4 only; the start
    // cell (2, 1) lies 1 from the wall, within the clearance 1.5, and stays free.
    Layout layout = parsed(
        "start = [0, -2]\ngoal = [4, 4]\n[grid]\ncells = 5\ncell_size = 2\n"
        "[planning]\nclearance = 1.5\n[[wall]]\ncentre = [0, -4]\nsize = [2, 1]\n");
    Planned p(layout);
    const ConstGridView grid = p.t.map.view();
    for (int32_t j = 0; j < 5; ++j) {
        for (int32_t i = 0; i < 5; ++i) {
            const fk_Vector c = grid.geometry().cellCenter(i, j);
            const double d = p.demo.world.colliders[0].offsetTo(c).dist();
            const bool wall = d == 0.0, ball = (i == 2 && j == 1) || (i == 4 && j == 4);
            EXPECT_EQ(grid.at(i, j).blocked, wall || (d < 1.5 && !ball)) << i << ", " << j;
            EXPECT_EQ(grid.at(i, j).inClearance, !wall && d < 1.5 && !ball) << i << ", " << j;
        }
    }
    // The band prints as "+", apart from the wall's own "*", and the plot has it in its legend.
    EXPECT_EQ(p.map().substr(0, 16), "08  +  *  + 04 \n");
    EXPECT_NE(trajectorySvg(p.t).find("kept clear of the walls"), std::string::npos);
}

// Distances on small grids, worked out by hand: a diagonal step counts one step, and is taken
// only where both edge neighbours beside it are free.
TEST(EightNeighboursTest, DiagonalStepsCountOneAndNeverCutABlockedCorner) {
    // 5 cells of 2, goal in the middle cell (2, 2).
    const std::string head =
        "start = [4, -4]\ngoal = [0, 0]\n[grid]\ncells = 5\ncell_size = 2\n"
        "[planning]\nneighbours = 8\n";
    const struct {
        const char* name;
        std::string walls;
        const char* map;
    } cases[] = {
        {"open floor: king's moves", "",
         "02 02 02 02 02 \n"
         "02 01 01 01 02 \n"
         "02 01 00 01 02 \n"
         "02 01 01 01 02 \n"
         "02 02 02 02 02 \n"},
        // Cells (1, 2) and (2, 1) blocked, touching at a corner: (1, 1) is reached the long way
        // round, and no diagonal beside a blocked cell is taken.
        {"two blocked cells touching at a corner",
         "[[wall]]\ncentre = [-2, 0]\nsize = [1, 1]\n[[wall]]\ncentre = [0, -2]\nsize = [1, 1]\n",
         "06 05 04 03 03 \n"
         "05 06  * 02 02 \n"
         "04  * 00 01 02 \n"
         "03 02 01 01 02 \n"
         "03 02 02 02 02 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Planned p(parsed(head + c.walls));
        EXPECT_EQ(p.map(), c.map);
        // The descent follows the map into the goal cell.
        EXPECT_EQ(p.t.run(MotionMode::kDescendMap).end, RunEnd::kGoalCell);
    }
}

}  // namespace
