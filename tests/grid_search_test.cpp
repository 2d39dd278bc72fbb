// The search methods on planned grids: the least-cost methods against the planner's own
// fields on seeded random layouts, every path checked step by step against the plan's rules,
// Theta*'s segments against a line-of-sight test of its own, and hand-made cases.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "kit/fk_Material.h"
#include "planning/GridPlanner.h"
#include "planning/SizedGrid.h"
#include "planning/search/GridSearch.h"
#include "planning/search/LineOfSight.h"
#include "world/World.h"

namespace {

// A layout planned by the tools' planner, each ball on its cell's centre.
struct Planned {
    explicit Planned(const Layout& l) : layout(l), world(layout), grid(world.geometry()) {
        world.build(scene);
        const GridGeometry g = world.geometry();
        start = g.cellAt(world.startBall.getPosition());
        goal = g.cellAt(world.goalBall.getPosition());
        planner.plan(grid.view(), world.wallColliders(), g.cellCenter(start.i, start.j),
                     g.cellCenter(goal.i, goal.j), layout.planning, layout.zones);
    }
    int32_t valueAtStart() const { return grid.view().at(start.i, start.j).distance; }

    Layout layout;
    fk_Scene scene;
    World world;
    SizedGrid grid;
    GridPlanner planner;
    CellIndex start, goal;
};

const SearchMethod& method(const char* name) {
    const SearchMethod* m = findSearchMethod(name);
    EXPECT_NE(m, nullptr) << name;
    return *m;
}

// Random layouts of a few kinds: long turned walls, clutter of single cells (a tenth to a
// quarter of the floor, where jump points have the most corners to get right), cost zones,
// inflation and a clearance; 4 and 8 neighbours. Every fifth has its goal on the start's cell.
Layout randomLayout(unsigned seed) {
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    Layout l;
    l.cells = 20 + int32_t(random() % 40);
    l.cellSize = 1.0;
    const double half = l.halfFloor();
    const auto cellCentre = [&] {
        return FloorPoint{std::floor(uniform(-half, half)) + 0.5,
                          std::floor(uniform(-half, half)) + 0.5};
    };
    l.start = cellCentre();
    l.goal = seed % 5 == 4 ? l.start : cellCentre();
    const int kind = int(seed % 4);
    if (kind == 0 || kind == 3) {
        for (int k = 0; k < 8; ++k) {
            l.walls.push_back({{uniform(-half, half), uniform(-half, half)},
                               uniform(2, 20),
                               uniform(0.5, 2),
                               k % 2 ? uniform(0, 180) : 0.0});
        }
    }
    if (kind == 1 || kind == 2) {
        const int32_t clutter = l.cells * l.cells * int32_t(10 + random() % 16) / 100;
        for (int32_t k = 0; k < clutter; ++k) l.walls.push_back({cellCentre(), 1, 1, 0.0});
    }
    l.planning.neighbours = (seed / 2) % 2 ? 8 : 4;
    // Costs on half the layouts: zones, and inflation on some.
    if (seed % 8 >= 4) {
        for (int k = 0; k < 5; ++k) {
            l.zones.push_back({{uniform(-half, half), uniform(-half, half)},
                               uniform(2, 20),
                               uniform(2, 20),
                               k % 2 ? uniform(0, 180) : 0.0,
                               int32_t(random() % 60) + 1});
        }
        if (seed % 3 == 0) l.planning.inflation = uniform(0.5, 4);
        l.planning.inflationCost = int32_t(random() % 40) + 1;
    }
    if (kind == 3) l.planning.clearance = uniform(0, 1.5);
    // Without zones or inflation, still a least-cost field, for the methods minimising cost.
    l.planning.costField = true;
    return l;
}

// The same marks planned by step counts: what breadth-first search minimises.
Layout stepsOnly(Layout l) {
    l.zones.clear();
    l.planning.inflation = 0.0;
    l.planning.costField = false;
    return l;
}

// An independent check of a segment between two cell centres: it meets a cell's closed square
// when the segment's box overlaps the square's and the square's corners do not all lie
// strictly on one side of its line. In doubled coordinates every number is whole.
bool segmentClear(ConstGridView grid, CellIndex a, CellIndex b) {
    const int64_t ax = 2 * a.i, ay = 2 * a.j, bx = 2 * b.i, by = 2 * b.j;
    for (int32_t i = std::min(a.i, b.i) - 1; i <= std::max(a.i, b.i) + 1; ++i) {
        for (int32_t j = std::min(a.j, b.j) - 1; j <= std::max(a.j, b.j) + 1; ++j) {
            const int64_t lowX = 2 * i - 1, highX = 2 * i + 1, lowY = 2 * j - 1, highY = 2 * j + 1;
            if (std::max(ax, bx) < lowX || std::min(ax, bx) > highX) continue;
            if (std::max(ay, by) < lowY || std::min(ay, by) > highY) continue;
            int above = 0, below = 0;
            for (const int64_t x : {lowX, highX}) {
                for (const int64_t y : {lowY, highY}) {
                    const int64_t cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
                    above += cross > 0;
                    below += cross < 0;
                }
            }
            if (above == 4 || below == 4) continue;
            if (!grid.isFree(i, j)) return false;
        }
    }
    return true;
}

// The path's faults under the plan's rules, as text (empty when it has none): its ends, its
// cells free, each step to a neighbour the plan allows (an any-angle path: each segment clear),
// and its reported cost and length as recounted here.
std::string faults(ConstGridView grid, const SearchResult& r, CellIndex start, CellIndex goal,
                   int32_t neighbours, bool anyAngle) {
    const auto cell = [](CellIndex c) {
        return "(" + std::to_string(c.i) + ", " + std::to_string(c.j) + ")";
    };
    if (r.cells.empty()) return "no cells";
    const CellIndex first = r.cells.front(), last = r.cells.back();
    if (first.i != start.i || first.j != start.j) return "starts at " + cell(first);
    if (last.i != goal.i || last.j != goal.j) return "ends at " + cell(last);
    int64_t cost = 0;
    double length = 0.0;
    for (size_t k = 0; k < r.cells.size(); ++k) {
        const CellIndex c = r.cells[k];
        if (!grid.isFree(c.i, c.j)) return "blocked cell " + cell(c);
        if (k == 0) continue;
        const CellIndex b = r.cells[k - 1];
        const int32_t di = c.i - b.i, dj = c.j - b.j;
        length += std::hypot(double(di), double(dj));
        if (anyAngle) {
            if (!segmentClear(grid, b, c)) return "segment out of sight " + cell(b) + cell(c);
            continue;
        }
        if (std::abs(di) > 1 || std::abs(dj) > 1 || (di == 0 && dj == 0)) {
            return "no step " + cell(b) + cell(c);
        }
        const bool diagonal = di != 0 && dj != 0;
        if (diagonal && (neighbours != 8 || !grid.isFree(c.i, b.j) || !grid.isFree(b.i, c.j))) {
            return "diagonal across a corner " + cell(b) + cell(c);
        }
        cost += (diagonal ? 7 : 5) * grid.at(c.i, c.j).cost;  // the cell it enters
    }
    if (!anyAngle && cost != r.cost) {
        return "cost " + std::to_string(r.cost) + ", recounted " + std::to_string(cost);
    }
    if (std::fabs(length * grid.geometry().cellSize - r.length) > 1e-9 * (1.0 + length)) {
        return "length " + std::to_string(r.length) + ", recounted " + std::to_string(length);
    }
    return "";
}

}  // namespace

// On seeded random layouts, each method against what the planner's fields say: bfs's steps are
// the step-count field's value at the start, the least cost of dijkstra, astar (with every
// estimate that never overestimates) and jps the least-cost field's; each finds a path exactly
// when the field reaches the start (a start on the goal's cell: the path of that cell). Every
// path keeps the plan's rules, greedy's too; theta's segments stay in sight and its path is
// never longer than astar's. One GridSearch serves every layout, as the view reuses one.
TEST(GridSearchTest, PathsAreValidAndAsCheapAsTheFieldsSayOnRandomLayouts) {
    fk_InitMaterial();
    GridSearch search;
    int32_t found = 0, unreachable = 0, shared = 0, cornersCut = 0, fellBack = 0;
    for (unsigned seed = 0; seed < 160; ++seed) {
        const Layout l = randomLayout(seed);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(l.cells) + " cells, " +
                     std::to_string(l.planning.neighbours) + " neighbours");
        const Planned costs(l), steps(stepsOnly(l));
        const ConstGridView grid = costs.grid.view();
        const int32_t n = l.planning.neighbours;
        const CellIndex s = costs.start, g = costs.goal;
        const bool sameCell = s.i == g.i && s.j == g.j;
        const bool reachable = sameCell ? grid.isFree(s.i, s.j) : costs.valueAtStart() >= 0;
        found += reachable;
        unreachable += !reachable;
        shared += sameCell;
        search.load(grid, n);
        const bool uniform = search.grid().uniform();

        struct Case {
            const char* method;
            SearchHeuristic heuristic;
            int32_t expected;  // the least cost or steps; -1: any path will do
        };
        const int32_t least = sameCell ? 0 : costs.valueAtStart();
        const int32_t fewest = sameCell ? 0 : steps.valueAtStart();
        std::vector<Case> cases = {
            {"bfs", SearchHeuristic::automatic, fewest},
            {"dijkstra", SearchHeuristic::automatic, least},
            {"astar", SearchHeuristic::automatic, least},
            {"astar", SearchHeuristic::octile, least},
            {"astar", SearchHeuristic::euclidean, least},
            {"astar", SearchHeuristic::zero, least},
            {"greedy", SearchHeuristic::automatic, -1},
            {"jps", SearchHeuristic::automatic, least},
            {"theta", SearchHeuristic::automatic, -1},
        };
        // Manhattan overestimates a diagonal: any path, then, with 8 neighbours.
        cases.push_back({"astar", SearchHeuristic::manhattan, n == 4 ? least : -1});
        double astarLength = 0.0;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.method) + " with heuristic " +
                         std::to_string(int(c.heuristic)));
            const SearchMethod& m = method(c.method);
            const SearchResult& r = search.run(m, s, g, c.heuristic);
            EXPECT_EQ(r.found, reachable);
            const bool asked = uniform || !m.needsUniformCosts;
            EXPECT_STREQ(r.ranAs, asked ? c.method : "astar");
            EXPECT_EQ(r.fallback == nullptr, asked);
            fellBack += !asked;
            if (!r.found) continue;
            EXPECT_EQ(faults(grid, r, s, g, n, asked && m.anyAngle), "");
            EXPECT_FALSE(r.expansion.empty());
            if (c.expected >= 0) {
                const int32_t got =
                    std::string(c.method) == "bfs" ? int32_t(r.cells.size()) - 1 : r.cost;
                EXPECT_EQ(got, c.expected);
            }
            if (std::string(c.method) == "astar" && c.heuristic == SearchHeuristic::automatic) {
                astarLength = r.length;
            }
            if (std::string(c.method) == "theta" && asked && n == 8) {
                EXPECT_LE(r.length, astarLength + 1e-9);
                cornersCut += r.length < astarLength - 1e-9;
            }
        }
    }
    // The table covers what it claims to.
    EXPECT_GT(found, 20);
    EXPECT_GT(unreachable, 2);
    EXPECT_GT(shared, 5);
    EXPECT_GT(cornersCut, 5);
    EXPECT_GT(fellBack, 10);
}

// Hand-made grids: theta goes straight past a blocked cell where an 8-neighbour path needs
// edge steps and a diagonal, but never through a corner where two blocked cells meet, nor
// along a line that only touches a blocked cell's corner.
TEST(GridSearchTest, ThetaCutsCornersOnlyWhereTheLineClearsTheBlockedCells) {
    // Rows by j, columns by i; '#' blocked, and so is every cell off the rows. Start S, goal G.
    const struct {
        const char* name;
        std::vector<std::string> rows;
        int32_t thetaCorners;  // both ends included; 0: no path
        double thetaLength;    // in cells
        double astarLength;
    } cases[] = {
        {"past a blocked cell in one segment",
         {"S....", ".#..G"},
         2,
         std::sqrt(17.0),
         3.0 + std::sqrt(2.0)},
        {"not through the corner two blocked cells share", {"S#", "#G"}, 0, 0.0, 0.0},
        {"not along a line touching a blocked cell's corner",
         {"S...", ".#.G"},
         3,
         2.0 + std::sqrt(2.0),
         2.0 + std::sqrt(2.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t side = int32_t(std::max(c.rows.size(), c.rows[0].size()));
        SizedGrid grid(GridGeometry{side, 1.0});
        CellIndex s{}, g{};
        for (int32_t i = 0; i < side; ++i) {
            for (int32_t j = 0; j < side; ++j) {
                const char mark = j < int32_t(c.rows.size()) && i < int32_t(c.rows[0].size())
                                      ? c.rows[size_t(j)][size_t(i)]
                                      : '#';
                grid.view().at(i, j).blocked = mark == '#';
                if (mark == 'S') s = {i, j};
                if (mark == 'G') g = {i, j};
            }
        }
        GridSearch search;
        search.load(grid.view(), 8);
        const SearchResult& theta = search.run(method("theta"), s, g);
        EXPECT_EQ(theta.found, c.thetaCorners > 0);
        if (!theta.found) continue;
        EXPECT_EQ(int32_t(theta.cells.size()), c.thetaCorners);
        EXPECT_NEAR(theta.length, c.thetaLength, 1e-12);
        EXPECT_NEAR(search.run(method("astar"), s, g).length, c.astarLength, 1e-12);
    }
}
