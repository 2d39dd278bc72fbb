// The tools' planner gives the same marks, distances and goal cell as the demo's planning
// (every cell against every wall, the list queue) on 1024² layouts of every kind, and the
// descent runs on what it plans.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kit/fk_Material.h"
#include "motion/BallMotion.h"
#include "planning/DistanceMap.h"
#include "planning/GridPlanner.h"
#include "planning/SizedGrid.h"
#include "world/World.h"

namespace {

constexpr int32_t kCells = 1024;

LayoutWall wall(double x, double z, double alongX, double alongZ, double turn = 0.0) {
    return {{x, z}, alongX, alongZ, turn};
}

// A 1024² floor of 1-unit cells (centres on half units, -511.5 to 511.5) unless given another
// cell size.
Layout layout(FloorPoint start, FloorPoint goal, std::vector<LayoutWall> walls,
              double cellSize = 1.0) {
    Layout l;
    l.start = start;
    l.goal = goal;
    l.walls = std::move(walls);
    l.cells = kCells;
    l.cellSize = cellSize;
    return l;
}

std::vector<LayoutWall> randomWalls(unsigned seed, int count) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(-600.0, 600.0), length(2.0, 200.0),
        thickness(0.5, 10.0), turn(0.0, 360.0);
    std::vector<LayoutWall> walls;
    for (int k = 0; k < count; ++k) {
        const double x = place(random), z = place(random), l = length(random);
        const double t = thickness(random), a = turn(random);
        walls.push_back(wall(x, z, l, t, k % 2 ? a : 0.0));
    }
    return walls;
}

struct Case {
    const char* name;
    Layout layout;
    bool goalCell;  // whether the plan has one
};

std::vector<Case> cases() {
    const FloorPoint start{-300.5, -300.5}, goal{250.5, 180.5};
    std::vector<Case> table = {
        {"random walls", layout(start, goal, randomWalls(17, 24)), true},
        {"other random walls", layout({-0.5, 400.5}, {0.5, -400.5}, randomWalls(4242, 24)), true},
        {"turned walls",
         layout(start, goal,
                {wall(0, 0, 300, 7, 90), wall(-200, 100, 250, 3, 45), wall(150, -150, 180, 12, 30),
                 wall(100, 300, 400, 2, 0.001), wall(-100, -400, 300, 5, 179.999),
                 wall(300, 0, 100, 40, -60), wall(-350, 250, 120, 9, 1e6)}),
         true},
        {"walls off the floor",
         layout(start, goal,
                {wall(-512, 0, 60, 300), wall(515, 100, 10, 500, 20), wall(0, -530, 900, 40),
                 wall(520, 520, 100, 100, 45), wall(2000, 0, 50, 50), wall(0, 0, 3000, 2)}),
         true},
        // Cell centres on half units: faces at ±4.5 and ±2.5 from a whole-unit centre pass
        // through them, turned a quarter or not; 5e-7 outside is within the kit's zero test,
        // 2e-6 is not.
        {"cells exactly on faces",
         layout(start, goal,
                {wall(0, 0, 9, 5), wall(40, 40, 9, 5, 90), wall(200 + 5e-7, 0, 9, 5),
                 wall(-200 - 2e-6, 0, 9, 5), wall(0, 100 + 5e-7, 5, 9), wall(0, -100 - 2e-6, 5, 9),
                 wall(-40, 40, 9, 5, -90), wall(100, -200, 2, 600, 180)}),
         true},
        {"faces on fractional cells",
         layout({-150.1, -150.1}, {120.3, 90.7},
                {wall(0.185, 0.185, 3.7, 1.11), wall(-40.33, 20.535, 14.8, 0.37, 90),
                 wall(60.125, -30.71, 7.4, 7.4, 45)},
                0.37),
         true},
        {"no goal: the goal in a wall", layout(start, goal, {wall(250, 180, 10, 10)}), false},
        {"no goal: the goal on the start's cell", layout(goal, goal, {wall(0, 0, 50, 50)}), false},
        {"walled-in goal",
         layout(start, goal,
                {wall(250, 160, 60, 4), wall(250, 200, 60, 4), wall(230, 180, 4, 60),
                 wall(270, 180, 60, 4, 90)}),
         true},
        // Thinner than the collider's margin: offsetTo counts all along x as inside.
        {"a wall thinner than the collider's margin",
         layout(start, goal, {wall(-100, 0, 1e-9, 40), wall(0, 50, 30, 1e-9, 30)}), true},
        // Several centres lie within 1e-6 of the goal: each gets 0, the last seeds.
        {"cells smaller than the zero test",
         layout({-1.2e-4, -1.2e-4}, {1e-5, 1.5e-5}, {wall(0, -2e-5, 6e-5, 1e-5)}, 3e-7), true},
    };
    return table;
}

// What a cell holds, for a failure message.
std::string describe(const GridCell& c) {
    return c.inClearance ? "in the clearance" : c.blocked ? "blocked" : std::to_string(c.distance);
}

// Each layout is planned as it is and with one of these options, in turn.
const struct {
    const char* name;
    PlanningOptions options;
} kOptions[] = {
    {"the ball's clearance", {2.0, true, 4}},
    {"eight neighbours", {0.0, false, 8}},
    {"a clearance of 7.3 and eight neighbours", {7.3, false, 8}},
    {"a clearance thinner than a cell", {0.2, false, 4}},
};

TEST(GridPlannerTest, PlansAsTheDemosMarkingAndQueueDo) {
    fk_InitMaterial();
    GridPlanner planner;  // one for all, so each plan starts from the last one's buffers
    size_t next = 0;
    for (const Case& plain : cases()) {
        const auto& extra = kOptions[next++ % std::size(kOptions)];
        for (const PlanningOptions& options : {PlanningOptions{}, extra.options}) {
            const Case c = plain;
            SCOPED_TRACE(std::string(c.name) +
                         (options == PlanningOptions{} ? "" : std::string(", ") + extra.name));
            fk_Scene scene;
            World world(c.layout);
            world.build(scene);
            // Each ball stands for the centre of its cell, as in layout_explorer.
            const GridGeometry g = world.geometry();
            auto centreOfCell = [&](const fk_Model& ball) {
                const CellIndex c = g.cellAt(ball.getPosition());
                return g.cellCenter(c.i, c.j);
            };
            const fk_Vector start = centreOfCell(world.startBall),
                            goal = centreOfCell(world.goalBall);

            SizedGrid before(world.geometry()), now(world.geometry());
            // Every cell starts wrong, so each must be written.
            for (int32_t k = 0; k < kCells * kCells; ++k) now.view().cells()[k] = {12345, true};
            const std::optional<CellIndex> old =
                planDistances(before.view(), world.wallColliders(), start, goal, options);
            const std::optional<CellIndex> fast =
                planner.plan(now.view(), world.wallColliders(), start, goal, options);

            ASSERT_EQ(bool(old), c.goalCell);
            ASSERT_EQ(bool(fast), bool(old));
            if (old) {
                EXPECT_EQ(fast->i, old->i);
                EXPECT_EQ(fast->j, old->j);
            }
            int32_t blocked = 0, reached = 0, differing = 0;
            for (int32_t i = 0; i < kCells; ++i) {
                for (int32_t j = 0; j < kCells; ++j) {
                    const GridCell &a = before.view().at(i, j), &b = now.view().at(i, j);
                    blocked += a.blocked;
                    reached += a.distance > 0;
                    if (a.blocked != b.blocked || a.inClearance != b.inClearance ||
                        a.distance != b.distance) {
                        if (++differing <= 5) {
                            ADD_FAILURE() << "cell (" << i << ", " << j << "): " << describe(b)
                                          << ", planned before as " << describe(a);
                        }
                    }
                }
            }
            EXPECT_EQ(differing, 0);
            // Each layout has walls on the floor, and one with a goal reaches beyond it (unless
            // a clearance far wider than its cells closes the goal in).
            EXPECT_GT(blocked, 0);
            if (c.goalCell && options.clearance == 0.0) {
                EXPECT_GT(reached, 0);
            }
        }
    }
}

// The descent on a planned 1024² grid: it reads a few cells about the ball each pass, and
// reaches the goal cell round a barrier.
TEST(GridPlannerTest, TheDescentReachesTheGoalOnA1024Grid) {
    fk_InitMaterial();
    fk_Scene scene;
    const Layout barrier = layout({-400.5, 0.5}, {400.5, 0.5}, {wall(0, -100, 8, 824)});
    World world(barrier);
    world.build(scene);
    SizedGrid grid(world.geometry());
    GridPlanner planner;
    planner.plan(grid.view(), world.wallColliders(), world.startBall.getPosition(),
                 world.goalBall.getPosition());

    fk_Model ball;
    ball.glMoveTo(world.startBall.getPosition());
    const GridGeometry g = world.geometry();
    auto distanceAt = [&](const fk_Vector& p) {
        const CellIndex c = g.cellAt(p);
        return grid.view().at(c.i, c.j).distance;
    };
    const int32_t first = distanceAt(ball.getPosition());
    ASSERT_GT(first, 800);  // round the barrier's free end
    int passes = 0;
    for (int32_t last = first; passes < 40000 && !inGoalCell(grid.view(), ball.getPosition());
         ++passes) {
        // A ball narrower than a cell, as the demo's is on its 5-unit cells.
        descendStep(ball, 0.4, world.wallColliders(), grid.view());
        const int32_t d = distanceAt(ball.getPosition());
        ASSERT_NE(d, -1) << "off the reached cells after " << passes << " passes";
        ASSERT_LE(d, last + 1) << "climbing after " << passes << " passes";
        last = std::min(last, d);
    }
    EXPECT_TRUE(inGoalCell(grid.view(), ball.getPosition())) << passes << " passes";
}

// A least-cost field too long to count in a cell's 32 bits: a corridor winding through a 4096²
// floor of cost 255, two million cells long. The cells within reach of the count hold their
// costs, the rest are left unreached, never a value that wrapped round, and the plan says so.
TEST(GridPlannerTest, ALeastCostFieldTooLongToCountLeavesTheFarCellsUnreachedAndSaysSo) {
    fk_InitMaterial();
    Layout l;
    l.cells = 4096;
    l.cellSize = 1.0;
    // Walls a column wide every 8 columns, each leaving an 8-cell gap at alternate ends.
    for (int k = 0; k < 511; ++k) {
        l.walls.push_back(wall(-2048 + 8 * (k + 1) - 0.5, k % 2 ? -4.0 : 4.0, 1.0, 4088.0));
    }
    l.zones.push_back({{0.0, 0.0}, 4096.0, 4096.0, 0.0, 255});
    l.goal = {-2044.5, -2000.5};
    l.start = {2044.5, 2000.5};
    fk_Scene scene;
    World world(l);
    world.build(scene);
    SizedGrid grid(world.geometry());
    GridPlanner planner;
    const GridGeometry g = world.geometry();
    planner.plan(grid.view(), world.wallColliders(),
                 g.centreOfCellAt(world.startBall.getPosition()),
                 g.centreOfCellAt(world.goalBall.getPosition()), l.planning, l.zones);
    EXPECT_TRUE(planner.saturated());
    int64_t reached = 0, unreached = 0;
    for (int32_t k = 0; k < g.cellCount(); ++k) {
        const GridCell& c = grid.view().cells()[k];
        if (c.blocked) continue;
        ASSERT_GE(c.distance, -1);
        ASSERT_LE(c.distance, GridPlanner::kLargestValue);
        ++(c.distance >= 0 ? reached : unreached);
    }
    // About 1.68 million cells fit the count (2³¹ / 1275 a step), of 3.7 million free.
    EXPECT_GT(reached, 1600000);
    EXPECT_GT(unreached, 1000000);
    const CellIndex start = g.cellAt(world.startBall.getPosition());
    EXPECT_EQ(grid.view().at(start.i, start.j).distance, -1);
}

}  // namespace
