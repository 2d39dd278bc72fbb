// Cost zones, inflation and the least-cost field: the cells' costs and values on small maps
// checked by hand, the planner's field against a textbook heap search on random layouts, and
// the descent that follows it.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/plan_report/LayoutPlan.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Material.h"
#include "motion/BallMotion.h"
#include "planning/DistanceMap.h"
#include "planning/FloorBox.h"
#include "planning/GridPlanner.h"
#include "tests/FileText.h"
#include "tests/HeapDijkstra.h"
#include "world/DemoScene.h"

namespace {

// A layout planned by the tools' planner with each ball on its cell's centre, as
// layout_explorer plans it.
struct Planned {
    explicit Planned(const Layout& l) : layout(l), world(layout), grid(world.geometry()) {
        world.build(scene);
        const GridGeometry g = world.geometry();
        goal = planner.plan(
            grid.view(), world.wallColliders(), g.centreOfCellAt(world.startBall.getPosition()),
            g.centreOfCellAt(world.goalBall.getPosition()), layout.planning, layout.zones);
    }
    // Row by row (j), each cell's cost or value.
    std::string costs() const {
        std::ostringstream out;
        for (int32_t j = 0; j < grid.view().size(); ++j) {
            for (int32_t i = 0; i < grid.view().size(); ++i) {
                const GridCell& c = grid.view().at(i, j);
                out << (c.blocked ? std::string("*") : std::to_string(int(c.cost))) << ' ';
            }
            out << '\n';
        }
        return out.str();
    }
    std::string values() const {
        std::ostringstream out;
        for (int32_t j = 0; j < grid.view().size(); ++j) {
            for (int32_t i = 0; i < grid.view().size(); ++i) {
                out << grid.view().at(i, j).distance << ' ';
            }
            out << '\n';
        }
        return out.str();
    }

    Layout layout;
    fk_Scene scene;
    World world;
    SizedGrid grid;
    GridPlanner planner;
    std::optional<CellIndex> goal;
};

Layout parsed(const std::string& text) {
    Layout layout;
    LayoutError error;
    EXPECT_TRUE(parseLayout(text, "test.toml", layout, error)) << error.text();
    return layout;
}

// Small maps whose costs and values were worked out by hand. Unit cells: on 3 cells the
// centres are at -1, 0 and 1; on 5 cells at -2 to 2.
TEST(CostFieldTest, SmallMapsHoldTheCostsAndValuesWorkedOutByHand) {
    const std::string three = "start = [-1, -1]\ngoal = [0, 0]\n[grid]\ncells = 3\ncell_size = 1\n";
    const std::string side = "start = [1, 1]\ngoal = [-1, 0]\n[grid]\ncells = 3\ncell_size = 1\n";
    const std::string five = "start = [2, -2]\ngoal = [2, 2]\n[grid]\ncells = 5\ncell_size = 1\n";
    // A wall over column 0 (face at x = -1.5): centres 0.5, 1.5, 2.5 and 3.5 from it.
    const std::string wall = "[[wall]]\ncentre = [-2, 0]\nsize = [1, 5]\n";
    const struct {
        const char* name;
        std::string layout;
        const char* costs;
        const char* values;  // empty: not checked
    } maps[] = {
        // A way to the goal (0, 1) pays 5 × the cost of each cell it enters by an edge step:
        // column 1 costs 3, so (2, 1) pays 15 to enter (1, 1), and (1, 0) goes by (0, 0).
        {"a zone over a column, four neighbours",
         side + "[[zone]]\ncentre = [0, 0]\nsize = [1, 3]\ncost = 3\n", "1 3 1 \n1 3 1 \n1 3 1 \n",
         "5 10 25 \n0 5 20 \n5 10 25 \n"},
        // Diagonal steps pay 7 × the cost: (1, 0) enters the goal cell straight (7), (2, 0)
        // enters (1, 0) by an edge (15 + 7) rather than (1, 1) by a diagonal (21 + 5).
        {"the same zone, eight neighbours",
         side + "[planning]\nneighbours = 8\n[[zone]]\ncentre = [0, 0]\nsize = [1, 3]\ncost = 3\n",
         "1 3 1 \n1 3 1 \n1 3 1 \n", "5 7 22 \n0 5 20 \n5 7 22 \n"},
        // Overlapping zones: the highest cost; a centre on a zone's edge is in it.
        {"overlapping zones",
         three + "[[zone]]\ncentre = [0, 0]\nsize = [3, 1]\ncost = 4\n"
                 "[[zone]]\ncentre = [1, 0.5]\nsize = [1, 1]\ncost = 9\n",
         "1 1 1 \n4 4 9 \n1 1 9 \n", ""},
        // A zone never frees a wall's cell.
        {"a zone over a wall",
         three + "[[wall]]\ncentre = [1, 1]\nsize = [1, 1]\n"
                 "[[zone]]\ncentre = [0, 0]\nsize = [3, 3]\ncost = 2\n",
         "2 2 2 \n2 2 2 \n2 2 * \n", ""},
        // round(20 · e^(−3d/3)) at d = 0.5, 1.5, 2.5: 12, 4, 2; at 3.5, past the inflation, 0.
        {"inflation beside a wall", five + "[planning]\ninflation = 3\n" + wall,
         "* 13 5 3 1 \n* 13 5 3 1 \n* 13 5 3 1 \n* 13 5 3 1 \n* 13 5 3 1 \n", ""},
        // With a clearance of 1, d counts from the band's edge: 0.5, 1.5, 2.5 one cell on.
        {"inflation past a clearance", five + "[planning]\nclearance = 1\ninflation = 3\n" + wall,
         "* * 13 5 3 \n* * 13 5 3 \n* * 13 5 3 \n* * 13 5 3 \n* * 13 5 3 \n", ""},
        // Added to a zone's cost, and capped at 255: 110 + round(254 · e^−0.5) = 110 + 154,
        // 7 + round(254 · e^−1.5) = 7 + 57, 1 + round(254 · e^−2.5) = 1 + 21.
        {"inflation on zones",
         five + "[planning]\ninflation = 3\ninflation_cost = 254\n" + wall +
             "[[zone]]\ncentre = [-1, 0]\nsize = [1, 5]\ncost = 110\n"
             "[[zone]]\ncentre = [0, 0]\nsize = [1, 5]\ncost = 7\n",
         "* 255 64 22 1 \n* 255 64 22 1 \n* 255 64 22 1 \n* 255 64 22 1 \n* 255 64 22 1 \n", ""},
        // field = "cost" with no zone: every step costs 5, so the values are 5 × the steps.
        {"field = cost alone", three + "[planning]\nfield = \"cost\"\n", "1 1 1 \n1 1 1 \n1 1 1 \n",
         "10 5 10 \n5 0 5 \n10 5 10 \n"},
    };
    for (const auto& m : maps) {
        SCOPED_TRACE(m.name);
        Planned p(parsed(m.layout));
        EXPECT_EQ(p.costs(), m.costs);
        if (*m.values) {
            EXPECT_EQ(p.values(), m.values);
        }
    }
}

// The headless print marks the zones' cells "~ " and prints the field in whole edge steps,
// rounded; the plot draws each zone's edge in a brown that deepens with its cost, and numbers
// the cells as the print does.
TEST(CostFieldTest, ThePrintAndThePlotShowTheZonesAndTheRoundedField) {
    fk_InitMaterial();
    const Layout layout = parsed(
        "start = [-1, -1]\ngoal = [1, 1]\n[grid]\ncells = 3\ncell_size = 1\n[planning]\n"
        "neighbours = 8\n[[zone]]\ncentre = [-1, 0.5]\nsize = [1, 2]\ncost = 3\n"
        "[[zone]]\ncentre = [1, 1]\nsize = [0.5, 0.5]\ncost = 200\n");
    DemoScene<NoViewer> demo(layout);
    demo.build();
    std::ostringstream text;
    PlannedLayout t;
    // Rows of values 1012 1007 1005 / 1007 1005 1000 / 1005 1000 0: every way ends entering
    // the goal cell (2, 2), of cost 200, by an edge step (1000), never by a diagonal (1400);
    // printed in fifths, rounded.
    const std::string map = fileText([&](FILE* out) { t = planAndReport(demo.world, text, out); });
    EXPECT_EQ(text.str().substr(0, 22), "S . . \n~ . . \n~ . G \n\n") << text.str();
    EXPECT_EQ(map, "202 201 201 \n201 201 200 \n201 200 000 \n");
    EXPECT_NE(text.str().find("The distance map is a least-cost field (zones)"), std::string::npos)
        << text.str();

    const std::string svg = trajectorySvg(t);
    const size_t cheap = svg.find("stroke-dasharray=\"9,5\"");
    const size_t dear = svg.find("stroke-dasharray=\"9,5\"", cheap + 1);
    ASSERT_NE(dear, std::string::npos) << svg;
    auto strokeBefore = [&](size_t at) { return svg.substr(svg.rfind("stroke=\"#", at) + 8, 7); };
    // Each channel of the costlier zone's brown is darker.
    for (int k = 0; k < 3; ++k) {
        EXPECT_LT(std::stoi(strokeBefore(dear).substr(1 + 2 * k, 2), nullptr, 16),
                  std::stoi(strokeBefore(cheap).substr(1 + 2 * k, 2), nullptr, 16));
    }
    for (const char* shown : {">cost 3<", ">cost 200<", ">201<", ">202<"}) {
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    }
}

// A zone and a wall of the same numbers cover the same cell centres, turned or not: the zone
// turns the way the world turns a wall.
TEST(CostFieldTest, AZoneCoversTheCellsOfTheWallItMatches) {
    std::mt19937 random(26);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    for (int n = 0; n < 40; ++n) {
        Layout l;
        l.cells = 48;
        l.cellSize = 1.0;
        l.start = {-23.5, -23.5};
        l.goal = {23.5, 23.5};
        const LayoutWall w{{uniform(-15, 15), uniform(-15, 15)},
                           uniform(1, 30),
                           uniform(1, 10),
                           n % 4 == 0 ? 90.0 * (n % 8 == 0 ? 1 : 3) : uniform(-360, 360)};
        l.walls = {w};
        l.zones = {{w.centre, w.lengthX, w.lengthZ, w.turnDegrees, 9}};
        SCOPED_TRACE(n);
        const Planned p(l);
        int32_t differing = 0, blocked = 0;
        for (int32_t k = 0; k < 48 * 48; ++k) {
            const GridCell& c = p.grid.view().cells()[k];
            blocked += c.blocked;
            differing += c.blocked != (c.zoneCost == 9);
        }
        EXPECT_GT(blocked, 0);
        EXPECT_EQ(differing, 0);
    }
}

Layout randomCostLayout(unsigned seed) {
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    Layout l;
    l.cells = 96;
    l.cellSize = seed % 3 == 0 ? 0.7 : 1.0;
    const double half = l.halfFloor();
    l.start = {uniform(-half, half) * 0.9, uniform(-half, half) * 0.9};
    l.goal = {uniform(-half, half) * 0.9, uniform(-half, half) * 0.9};
    for (int k = 0; k < 10; ++k) {
        l.walls.push_back({{uniform(-half, half), uniform(-half, half)},
                           uniform(2, 40),
                           uniform(0.5, 4),
                           k % 2 ? uniform(0, 180) : 0.0});
    }
    for (int k = 0; k < 8; ++k) {
        l.zones.push_back({{uniform(-half, half), uniform(-half, half)},
                           uniform(2, 40),
                           uniform(2, 30),
                           k % 2 ? uniform(0, 180) : 0.0,
                           int32_t(random() % 255) + 1});
    }
    l.planning.neighbours = seed % 2 ? 8 : 4;
    if (seed % 4 < 2) l.planning.clearance = uniform(0, 3);
    if (seed % 5 != 0) l.planning.inflation = uniform(0.5, 8);
    l.planning.inflationCost = int32_t(random() % 254) + 1;
    return l;
}

// Cell for cell, the bucket queue's field is the heap search's on the same marks and costs,
// and the marks are those of the step-count plan.
TEST(CostFieldTest, TheFieldIsTheTextbookHeapSearchsOnRandomLayouts) {
    fk_InitMaterial();
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Layout l = randomCostLayout(seed);
        const Planned p(l);
        if (!p.goal) continue;
        Layout steps = l;
        steps.zones.clear();
        steps.planning.inflation = 0.0;
        const Planned q(steps);
        const std::vector<int32_t> heap =
            heapDijkstra(p.grid.view(), *p.goal, l.planning.neighbours);
        int32_t differing = 0, reached = 0, weighted = 0;
        for (int32_t k = 0; k < l.cells * l.cells; ++k) {
            const GridCell &a = p.grid.view().cells()[k], &b = q.grid.view().cells()[k];
            reached += a.distance > 0;
            weighted += a.cost > 1;
            if (a.distance != heap[size_t(k)] || a.blocked != b.blocked ||
                a.inClearance != b.inClearance) {
                if (++differing <= 5) {
                    ADD_FAILURE() << "cell " << k / l.cells << ", " << k % l.cells << ": "
                                  << a.distance << " against the heap's " << heap[size_t(k)];
                }
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(reached, l.cells);
        EXPECT_GT(weighted, l.cells);
    }
}

// On a least-cost field the descent heads for the neighbour of least value, not the first one
// below its cell's; of equal ones, the first in the demo's order (along z, along x, diagonal).
TEST(CostFieldTest, TheDescentHeadsForTheLeastNeighbour) {
    const GridGeometry g{3, 10.0};  // centres at -10, 0 and 10
    const struct {
        const char* name;
        int32_t values[9];  // at i·3 + j
        int32_t neighbours;
        CellIndex toward;
    } cases[] = {
        {"along x below along z", {9, 60, 9, 70, 80, 79, 9, 20, 9}, 4, {2, 1}},
        {"a diagonal least of all", {9, 60, 9, 70, 80, 79, 9, 20, 5}, 8, {2, 2}},
        {"a tie: along z first", {9, 20, 9, 20, 80, 20, 9, 20, 9}, 4, {1, 0}},
        {"a tie of diagonals: the first", {9, 60, 5, 70, 80, 79, 5, 60, 9}, 8, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SizedGrid grid(g);
        for (int k = 0; k < 9; ++k) grid.view().cells()[k].distance = c.values[k];
        fk_Model ball;
        ball.glMoveTo(0.0, 0.0, 0.0);
        std::vector<OrientedBox> none;
        descendStep(ball, 1.0, none, grid.view(), c.neighbours, true);
        const fk_Vector heading = ball.getPosition();
        const fk_Vector target = g.cellCenter(c.toward.i, c.toward.j);
        EXPECT_NEAR(heading.x, target.x * kBallStep / target.dist(), 1e-9);
        EXPECT_NEAR(heading.z, target.z * kBallStep / target.dist(), 1e-9);
    }
}

// A layout planned and its modes run as layout_explorer does.
struct RunLayout {
    explicit RunLayout(const Layout& l) : layout(l), demo(layout) {
        demo.build();
        t = planQuietly(demo.world);
        recordRuns(t, demo.world.wallColliders());
    }
    int32_t startValue() const {
        const CellIndex s = t.map.view().geometry().cellAt(t.start);
        return t.map.view().at(s.i, s.j).distance;
    }
    // The least distance from the descent's path to a wall.
    double closestToAWall() {
        double closest = 1e9;
        for (const fk_Vector& p : t.run(MotionMode::kDescendMap).path) {
            for (OrientedBox& wall : demo.world.wallColliders()) {
                closest = std::min(closest, wall.offsetTo(p).dist());
            }
        }
        return closest;
    }
    Layout layout;  // the world refers to it
    DemoScene<NoViewer> demo;
    PlannedLayout t;
};

const char* const kUTrap =
    "start = [-2.5, -2.5]\ngoal = [-2.5, 12.5]\n"
    "[[wall]]\ncentre = [-2.5, 2.5]\nsize = [25, 5]\n"
    "[[wall]]\ncentre = [-12.5, -7.5]\nsize = [5, 15]\n"
    "[[wall]]\ncentre = [7.5, -7.5]\nsize = [5, 15]\n";
const char* const kSwamp = "[[zone]]\ncentre = [2.5, 12.5]\nsize = [10, 15]\ncost = 9\n";

// Wherever the field reaches the start, the descent follows it into the goal cell: round
// swamps, through cheap zones, with inflation and a clearance the ball fits, on 4 and 8
// neighbours, and on seeded random layouts.
TEST(CostFieldTest, TheDescentReachesTheGoalWhereverTheFieldReachesTheStart) {
    fk_InitMaterial();
    std::vector<std::pair<std::string, std::string>> layouts = {
        {"the U with a swamp", std::string(kUTrap) + "[planning]\nclearance = true\n" + kSwamp},
        {"the U with a swamp, eight neighbours and inflation",
         std::string(kUTrap) + "[planning]\nclearance = true\nneighbours = 8\ninflation = 6\n" +
             kSwamp},
        {"the demo's walls with a mud field across the short way",
         "start = [-12.5, -12.5]\ngoal = [7.5, 7.5]\n[planning]\nclearance = true\n"
         "neighbours = 8\ninflation = 4\ninflation_cost = 40\n"
         "[[wall]]\ncentre = [-2.5, -2.5]\nsize = [25, 5]\n"
         "[[wall]]\ncentre = [12.5, 2.5]\nsize = [25, 5]\nturn = 90\n"
         "[[zone]]\ncentre = [-15, 5]\nsize = [10, 30]\nturn = 15\ncost = 30\n"},
        {"a cheap road round a costly field",
         "start = [-17.5, -17.5]\ngoal = [17.5, 17.5]\n[planning]\nneighbours = 8\n"
         "[[zone]]\ncentre = [0, 0]\nsize = [40, 40]\ncost = 20\n"
         "[[zone]]\ncentre = [17.5, 0]\nsize = [5, 40]\ncost = 1\n"
         "[[zone]]\ncentre = [0, -17.5]\nsize = [40, 5]\ncost = 1\n"},
        {"fine cells and a turned wall",
         "start = [-18.75, -18.75]\ngoal = [16.25, 13.75]\n[grid]\ncells = 16\ncell_size = 2.5\n"
         "[planning]\nclearance = true\ninflation = 5\n"
         "[[wall]]\ncentre = [0, 0]\nsize = [24, 3]\nturn = 45\n"
         "[[zone]]\ncentre = [10, -5]\nsize = [12, 8]\nturn = -20\ncost = 12\n"},
    };
    std::mt19937 random(2026);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    for (int n = 0; n < 12; ++n) {
        std::ostringstream l;
        l << "start = [" << uniform(-38, 38) << ", " << uniform(-38, 38) << "]\ngoal = ["
          << uniform(-38, 38) << ", " << uniform(-38, 38) << "]\n[grid]\ncells = 16\n"
          << "[planning]\nclearance = true\nneighbours = " << (n % 2 ? 8 : 4)
          << "\ninflation = " << uniform(1, 10) << "\n";
        for (int k = 0; k < 3; ++k) {
            l << "[[wall]]\ncentre = [" << uniform(-30, 30) << ", " << uniform(-30, 30)
              << "]\nsize = [" << uniform(5, 30) << ", " << uniform(2, 6)
              << "]\nturn = " << (k % 2 ? 90 : 0) << "\n";
        }
        for (int k = 0; k < 3; ++k) {
            l << "[[zone]]\ncentre = [" << uniform(-30, 30) << ", " << uniform(-30, 30)
              << "]\nsize = [" << uniform(5, 30) << ", " << uniform(5, 30)
              << "]\nturn = " << uniform(0, 90) << "\ncost = " << int(uniform(2, 60)) << "\n";
        }
        layouts.push_back({"random " + std::to_string(n), l.str()});
    }
    int reached = 0;
    for (const auto& [name, text] : layouts) {
        SCOPED_TRACE(name + "\n" + text);
        const Layout layout = parsed(text);
        ASSERT_TRUE(layout.plansCosts());
        RunLayout r(layout);
        if (r.startValue() < 0) continue;
        ++reached;
        const RecordedRun& descent = r.t.run(MotionMode::kDescendMap);
        EXPECT_EQ(descent.end, RunEnd::kGoalCell)
            << "ended at " << descent.path.back().x << ", " << descent.path.back().z;
    }
    EXPECT_GE(reached, 12);
}

// examples/swamp.toml: the descent goes round the wall's far end rather than through the swamp
// at its near end, never entering a swamp cell.
TEST(CostFieldTest, TheExamplesDescentGoesRoundTheSwamp) {
    fk_InitMaterial();
    Layout swamp;
    LayoutError error;
    ASSERT_TRUE(readLayout(LAYOUT_EXAMPLES_DIR "/swamp.toml", swamp, error)) << error.text();
    RunLayout r(swamp);
    const RecordedRun& descent = r.t.run(MotionMode::kDescendMap);
    EXPECT_EQ(descent.end, RunEnd::kGoalCell);
    const GridGeometry g = r.t.map.view().geometry();
    for (const fk_Vector& p : descent.path) {
        const CellIndex c = g.cellAt(p);
        ASSERT_EQ(r.t.map.view().at(c.i, c.j).zoneCost, 0) << p.x << ", " << p.z;
    }
}

// Round a block between the start and the goal, the descent on a cost field hugs the block's
// corner as close as the clearance lets it; with inflation it keeps farther off.
TEST(CostFieldTest, WithInflationTheDescentPassesFartherFromTheWalls) {
    fk_InitMaterial();
    const std::string room =
        "start = [-16.25, -16.25]\ngoal = [16.25, 16.25]\n[grid]\ncells = 16\ncell_size = 2.5\n"
        "[[wall]]\ncentre = [-2.5, 2.5]\nsize = [20, 20]\n"
        "[planning]\nclearance = true\nneighbours = 8\nfield = \"cost\"\n";
    for (const char* inflation : {"inflation = 6\n", "inflation = 6\ninflation_cost = 60\n"}) {
        SCOPED_TRACE(inflation);
        RunLayout hugging(parsed(room)), keeping(parsed(room + inflation));
        ASSERT_EQ(hugging.t.run(MotionMode::kDescendMap).end, RunEnd::kGoalCell);
        ASSERT_EQ(keeping.t.run(MotionMode::kDescendMap).end, RunEnd::kGoalCell);
        EXPECT_GT(keeping.closestToAWall(), hugging.closestToAWall() + 1.0)
            << keeping.closestToAWall() << " against " << hugging.closestToAWall();
    }
}

}  // namespace
