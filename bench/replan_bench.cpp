// Re-planning benchmark: plans random layouts of 32², 256² and 1024² cells with 2, 64 and 256
// walls, each without and with the ball's clearance (2, two cells), twice: with the demo's
// planning (every cell against every wall, the list queue) and with the tools' GridPlanner;
// checks that both give the same grid, and prints one line a case:
//
//   cells=N walls=M clearance=0|1 naive_ms=A planner_ms=B
//
// N is the cells a side; A and B are medians over the repeats (at least R, more for a fast
// plan, three where one plan takes over half a second). The walls are 2 to 64 cells long (at
// most a quarter of the floor), 0.5 to 3 cells thick, every other one turned at random; none
// covers the balls.
//
// Then the weighted cases, planned as least-cost fields: 256² and 1024² with 64 or 256 walls,
// 16 or 64 cost zones (4 to 64 cells a side, turned at random, costs 2 to 255) and the ball's
// clearance, with and without an inflation of 4 cells (inflation_cost 20), over 8 neighbours
// (and 4 for the largest). Each is timed twice, side by side: the tools' GridPlanner for the
// whole plan (marks, costs, field, copy-out) and a textbook binary-heap search for the field
// alone, on the cells and costs the planner marked; both fields must be the same. One line a
// case:
//
//   cells=N walls=M zones=Z neighbours=K inflation=I field=cost heap_ms=A planner_ms=B
//
// Then the repairs after an edit: on 1024² with 256 walls and 4096² with 1024 walls, with and
// without the clearance (and at 1024² a least-cost field with 16 zones and an inflation of 4
// cells), one wall after another is moved along x by one cell or by ten and back, and the
// planner's replan repairs the plan each time; the full plan of the same layout is timed
// beside it, and each repaired plan must equal it. One line a case:
//
//   cells=N walls=M clearance=C field=steps|cost moved=D repair_ms=A full_ms=B repaired=R
//
// A and B are medians; R counts the replans that repaired rather than planned anew.
//
// Then the drag (dragCase below).
//
// Usage: replan_bench [--repeats R] [--weighted-only] [--repair-only] [--drag-only]
//        [--case N,M,Z,K,I] (default 15)
//
// --case runs that one weighted case alone (and no step-count case), e.g. for a profiler.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

#include "bench/MedianTime.h"
#include "kit/fk_Material.h"
#include "planning/DistanceMap.h"
#include "planning/GridPlanner.h"
#include "planning/LayoutChange.h"
#include "planning/SizedGrid.h"
#include "tests/HeapDijkstra.h"
#include "world/World.h"

namespace {

// A floor of unit cells, the start near one corner and the goal near the other.
Layout randomLayout(int32_t cells, int walls, unsigned seed) {
    Layout l;
    l.cells = cells;
    l.cellSize = 1.0;
    const double half = l.halfFloor(), eighth = cells / 8;
    l.start = {-half + eighth + 0.5, -half + eighth + 0.5};
    l.goal = {half - eighth - 0.5, half - eighth - 0.5};
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> place(-half, half), thickness(0.5, 3.0),
        length(2.0, std::min(64.0, cells / 4.0)), turn(0.0, 180.0);
    auto near = [](const FloorPoint& a, double x, double z, double reach) {
        return std::abs(a.x - x) < reach && std::abs(a.z - z) < reach;
    };
    while (int(l.walls.size()) < walls) {
        const LayoutWall w{{place(random), place(random)},
                           length(random),
                           thickness(random),
                           l.walls.size() % 2 ? turn(random) : 0.0};
        const double reach = w.lengthX / 2 + w.lengthZ / 2 + 2.0;
        if (near(l.start, w.centre.x, w.centre.z, reach) ||
            near(l.goal, w.centre.x, w.centre.z, reach)) {
            continue;
        }
        l.walls.push_back(w);
    }
    return l;
}

bool sameGrid(ConstGridView a, ConstGridView b) {
    for (int32_t k = 0; k < a.geometry().cellCount(); ++k) {
        if (a.cells()[k].blocked != b.cells()[k].blocked ||
            a.cells()[k].inClearance != b.cells()[k].inClearance ||
            a.cells()[k].distance != b.cells()[k].distance) {
            return false;
        }
    }
    return true;
}

// The zones of a weighted case, none over the balls' cells.
void addZones(Layout& l, int zones, unsigned seed) {
    std::mt19937 random(seed);
    const double half = l.halfFloor();
    std::uniform_real_distribution<double> place(-half, half), side(4.0, 64.0), turn(0.0, 90.0);
    std::uniform_int_distribution<int32_t> cost(2, 255);
    while (int(l.zones.size()) < zones) {
        const LayoutZone z{
            {place(random), place(random)}, side(random), side(random), turn(random), cost(random)};
        const double reach = (z.lengthX + z.lengthZ) / 2.0 + 2.0;
        auto near = [&](const FloorPoint& p) {
            return std::abs(p.x - z.centre.x) < reach && std::abs(p.z - z.centre.z) < reach;
        };
        if (!near(l.start) && !near(l.goal)) l.zones.push_back(z);
    }
}

// One weighted case: its line, or false when the two fields differ.
bool weightedCase(int repeats, GridPlanner& planner, int32_t cells, int walls, int zones,
                  int32_t neighbours, double inflation) {
    Layout layout = randomLayout(cells, walls, unsigned(cells * 1000 + walls));
    addZones(layout, zones, unsigned(cells + zones));
    layout.planning.clearByBallRadius();
    layout.planning.neighbours = neighbours;
    layout.planning.inflation = inflation;
    fk_Scene scene;
    World world(layout);
    world.build(scene);
    const fk_Vector start = world.startBall.getPosition();
    const fk_Vector goal = world.goalBall.getPosition();
    SizedGrid grid(world.geometry());
    const double plannerMs = medianMilliseconds(repeats, [&] {
        planner.plan(grid.view(), world.wallColliders(), start, goal, layout.planning,
                     layout.zones);
    });
    const CellIndex goalCell = world.geometry().cellAt(goal);
    std::vector<int32_t> heap;
    const double heapMs = medianMilliseconds(
        repeats, [&] { heap = heapDijkstra(grid.view(), goalCell, neighbours); });
    for (int32_t k = 0; k < cells * cells; ++k) {
        if (heap[size_t(k)] != grid.view().cells()[k].distance) return false;
    }
    std::printf(
        "cells=%d walls=%d zones=%d neighbours=%d inflation=%g field=cost heap_ms=%.3f "
        "planner_ms=%.3f\n",
        cells, walls, zones, neighbours, inflation, heapMs, plannerMs);
    std::fflush(stdout);
    return true;
}

bool sameCosts(ConstGridView a, ConstGridView b) {
    for (int32_t k = 0; k < a.geometry().cellCount(); ++k) {
        if (a.cells()[k].cost != b.cells()[k].cost) return false;
    }
    return sameGrid(a, b);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// A layout's world and two plans of it: one the planner repairs after each edit, one it makes
// whole to time it or to check the repairs against. The layout must outlive it.
struct RepairPair {
    explicit RepairPair(const Layout& layout)
        : world(layout), repaired(world.geometry()), full(world.geometry()) {
        world.build(scene);
        const GridGeometry geometry = world.geometry();
        start = geometry.centreOfCellAt(world.startBall.getPosition());
        goal = geometry.centreOfCellAt(world.goalBall.getPosition());
        repairing.plan(repaired.view(), world.wallColliders(), start, goal, layout.planning,
                       layout.zones);
    }

    fk_Scene scene;
    World world;
    fk_Vector start, goal;
    GridPlanner repairing, whole;
    SizedGrid repaired, full;
};

// One repair case: its line, or false when a repaired plan differs from the full plan.
bool repairCase(int repeats, int32_t cells, int walls, bool clearance, bool weighted,
                double moved) {
    Layout layout = randomLayout(cells, walls, unsigned(cells * 1000 + walls));
    if (clearance) layout.planning.clearByBallRadius();
    if (weighted) {
        addZones(layout, 16, unsigned(cells + 16));
        layout.planning.neighbours = 8;
        layout.planning.inflation = 4.0;
    }
    RepairPair pair(layout);
    auto& [scene, world, start, goal, repairing, whole, repaired, full] = pair;
    whole.plan(full.view(), world.wallColliders(), start, goal, layout.planning, layout.zones);
    const double fullMs = medianMilliseconds(std::max(3, repeats / 3), [&] {
        whole.plan(full.view(), world.wallColliders(), start, goal, layout.planning, layout.zones);
    });
    std::vector<double> repairMs;
    int repairs = 0;
    for (int r = 0; r < repeats; ++r) {
        // Walls spread over the list, each moved and moved back.
        Layout movedLayout = layout;
        LayoutWall& w = movedLayout.walls[size_t(r * 37 % walls)];
        w.centre.x += moved * layout.cellSize;
        fk_Scene movedScene;
        World movedWorld(movedLayout);
        movedWorld.build(movedScene);
        for (const bool back : {false, true}) {
            const Layout& from = back ? movedLayout : layout;
            const Layout& to = back ? layout : movedLayout;
            World& toWorld = back ? world : movedWorld;
            const LayoutChange change = changeBetween(from, to);
            repairMs.push_back(millisecondsOf([&] {
                repairing.replan(repaired.view(), toWorld.wallColliders(), start, goal, to.planning,
                                 to.zones, change.areas);
            }));
            repairs += repairing.repaired();
        }
        if (!sameCosts(repaired.view(), full.view())) return false;
    }
    std::printf(
        "cells=%d walls=%d clearance=%d field=%s moved=%g repair_ms=%.3f full_ms=%.3f "
        "repaired=%d\n",
        cells, walls, int(clearance), weighted ? "cost" : "steps", moved, median(repairMs), fullMs,
        repairs);
    std::fflush(stdout);
    return true;
}

// The live view's drag, replayed: bench/edit_drag.py's walls at random and a wall of 205 × 51
// cells in the middle, which is moved round a circle of 240 cells' radius in 240 steps a turn
// (a turn in 4 s at 60 passes a second), the planner repairing the plan after each step. The
// times of the repairs are what a drag's passes pay: their median, 99th percentile and largest
// show whether a pass stays within its share of the frame. Every 40th step the repaired plan
// must equal a full plan. One line a case:
//
//   drag cells=N walls=M clearance=C field=steps|cost steps=S repair_ms_median=A
//   repair_ms_p99=B repair_ms_max=X repair_ms_total=T repaired=R
//
// The least-cost case adds edit_drag.py's 16 zones and an inflation of 0.6 units.
bool dragCase(int32_t cells, int walls, bool clearance, bool weighted) {
    // The layout of bench/edit_drag.py: a 40-unit floor, the ball's clearance as in the view.
    Layout layout;
    layout.cells = cells;
    layout.cellSize = 40.0 / cells;
    layout.start = {-19.0, -19.0};
    layout.goal = {19.0, 19.0};
    std::mt19937 random(18);
    std::uniform_real_distribution<double> place(-16.0, 16.0), length(1.0, 6.0),
        thickness(0.5, 2.0);
    const double turns[] = {0.0, 30.0, 45.0, 90.0};
    while (int(layout.walls.size()) < walls - 1) {
        double x = place(random), z = place(random);
        if (std::hypot(x, z) < 8.0) x += x >= 0 ? 12.0 : -12.0;
        layout.walls.push_back(
            LayoutWall{{x, z}, length(random), thickness(random), turns[random() % 4]});
    }
    if (clearance) layout.planning.clearByBallRadius();
    if (weighted) {  // as edit_drag.py --zones 16 --inflation 0.6
        std::mt19937 zoneRandom(19);
        std::uniform_real_distribution<double> side(1.0, 8.0);
        std::uniform_int_distribution<int32_t> cost(2, 255);
        while (layout.zones.size() < 16) {
            const double x = place(zoneRandom), z = place(zoneRandom);
            const double lengthX = side(zoneRandom), lengthZ = side(zoneRandom);
            layout.zones.push_back(
                LayoutZone{{x, z}, lengthX, lengthZ, turns[zoneRandom() % 4], cost(zoneRandom)});
        }
        layout.planning.inflation = 0.6;
    }
    layout.walls.push_back(LayoutWall{{0.0, 0.0}, 8.0, 2.0, 0.0});
    RepairPair pair(layout);
    auto& [scene, world, start, goal, repairing, whole, repaired, full] = pair;
    const int steps = 480, perTurn = 240;
    const double radius = 240.0 * layout.cellSize, quarter = layout.cellSize / 4.0;
    const double pi = 3.14159265358979323846;
    std::vector<double> repairMs;
    int repairs = 0;
    for (int s = 1; s <= steps; ++s) {
        const Layout before = layout;
        const double angle = 2.0 * pi * s / perTurn;
        // Snapped to a quarter cell, as the view's drag snaps it.
        layout.walls.back().centre = {
            std::round(radius * std::sin(angle) / quarter) * quarter,
            std::round(radius * (std::cos(angle) - 1.0) / quarter) * quarter};
        world.placeWall(layout.walls.size() - 1);
        const LayoutChange change = changeBetween(before, layout);
        repairMs.push_back(millisecondsOf([&] {
            repairing.replan(repaired.view(), world.wallColliders(), start, goal, layout.planning,
                             layout.zones, change.areas);
        }));
        repairs += repairing.repaired();
        if (s % 40 == 0) {
            whole.plan(full.view(), world.wallColliders(), start, goal, layout.planning,
                       layout.zones);
            if (!sameCosts(repaired.view(), full.view())) return false;
        }
    }
    std::sort(repairMs.begin(), repairMs.end());
    std::printf(
        "drag cells=%d walls=%d clearance=%d field=%s steps=%d repair_ms_median=%.3f "
        "repair_ms_p99=%.3f repair_ms_max=%.3f repair_ms_total=%.1f repaired=%d\n",
        cells, walls, int(clearance), weighted ? "cost" : "steps", steps,
        repairMs[repairMs.size() / 2], repairMs[repairMs.size() * 99 / 100], repairMs.back(),
        std::accumulate(repairMs.begin(), repairMs.end(), 0.0), repairs);
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int repeats = 15;
    bool weightedOnly = false, repairOnly = false, dragOnly = false;
    int onlyCells = 0, onlyWalls = 0, onlyZones = 0, onlyNeighbours = 0;
    double onlyInflation = 0.0;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--repeats") == 0 && k + 1 < argc) {
            repeats = std::max(1, std::atoi(argv[++k]));
        } else if (std::strcmp(argv[k], "--weighted-only") == 0) {
            weightedOnly = true;
        } else if (std::strcmp(argv[k], "--repair-only") == 0) {
            repairOnly = true;
        } else if (std::strcmp(argv[k], "--drag-only") == 0) {
            repairOnly = dragOnly = true;
        } else if (std::strcmp(argv[k], "--case") == 0 && k + 1 < argc &&
                   std::sscanf(argv[++k], "%d,%d,%d,%d,%lf", &onlyCells, &onlyWalls, &onlyZones,
                               &onlyNeighbours, &onlyInflation) == 5) {
            weightedOnly = true;
        } else {
            std::fprintf(stderr,
                         "usage: replan_bench [--repeats R] [--weighted-only] [--repair-only] "
                         "[--drag-only] [--case N,M,Z,K,I]\n");
            return 2;
        }
    }
    fk_InitMaterial();
    GridPlanner planner;
    for (const int32_t cells : {32, 256, 1024}) {
        if (weightedOnly || repairOnly) break;
        for (const int walls : {2, 64, 256}) {
            for (const bool clearance : {false, true}) {
                const PlanningOptions options{clearance ? World::kBallRadius : 0.0, clearance, 4};
                fk_Scene scene;
                const Layout random = randomLayout(cells, walls, unsigned(cells * 1000 + walls));
                World world(random);
                world.build(scene);
                const fk_Vector start = world.startBall.getPosition();
                const fk_Vector goal = world.goalBall.getPosition();
                SizedGrid naive(world.geometry()), fast(world.geometry());
                const double naiveMs = medianMilliseconds(repeats, [&] {
                    planDistances(naive.view(), world.wallColliders(), start, goal, options);
                });
                const double plannerMs = medianMilliseconds(repeats, [&] {
                    planner.plan(fast.view(), world.wallColliders(), start, goal, options);
                });
                if (!sameGrid(naive.view(), fast.view())) {
                    std::fprintf(
                        stderr,
                        "replan_bench: the plans differ at %d cells, %d walls, clearance %d\n",
                        cells, walls, int(clearance));
                    return 1;
                }
                std::printf("cells=%d walls=%d clearance=%d naive_ms=%.3f planner_ms=%.3f\n", cells,
                            walls, int(clearance), naiveMs, plannerMs);
                std::fflush(stdout);
            }
        }
    }
    for (const int32_t cells : {256, 1024}) {
        if (repairOnly) break;
        for (const int walls : {64, 256}) {
            for (const int zones : {16, 64}) {
                for (const double inflation : {0.0, 4.0}) {
                    for (const int32_t neighbours : {8, 4}) {
                        if (neighbours == 4 && !(cells == 1024 && walls == 256 && zones == 64)) {
                            continue;
                        }
                        if (onlyCells != 0 &&
                            (cells != onlyCells || walls != onlyWalls || zones != onlyZones ||
                             neighbours != onlyNeighbours || inflation != onlyInflation)) {
                            continue;
                        }
                        if (!weightedCase(repeats, planner, cells, walls, zones, neighbours,
                                          inflation)) {
                            std::fprintf(stderr,
                                         "replan_bench: the fields differ at %d cells, %d walls, "
                                         "%d zones, %d neighbours, inflation %g\n",
                                         cells, walls, zones, neighbours, inflation);
                            return 1;
                        }
                    }
                }
            }
        }
    }
    if (onlyCells != 0) return 0;
    for (const bool weighted : {false, true}) {
        for (const bool clearance : {false, true}) {
            if (!dragCase(1024, 256, clearance, weighted)) {
                std::fprintf(stderr,
                             "replan_bench: a repaired plan differs from the full plan in the "
                             "drag, clearance %d, weighted %d\n",
                             int(clearance), int(weighted));
                return 1;
            }
        }
    }
    if (dragOnly) return 0;
    struct Repair {
        int32_t cells;
        int walls;
        bool clearance, weighted;
    };
    for (const Repair& c : {Repair{1024, 256, false, false}, Repair{1024, 256, true, false},
                            Repair{1024, 256, true, true}, Repair{4096, 1024, false, false},
                            Repair{4096, 1024, true, false}}) {
        for (const double moved : {1.0, 10.0}) {
            if (!repairCase(repeats, c.cells, c.walls, c.clearance, c.weighted, moved)) {
                std::fprintf(stderr,
                             "replan_bench: a repaired plan differs from the full plan at %d "
                             "cells, %d walls, clearance %d, moved %g\n",
                             c.cells, c.walls, int(c.clearance), moved);
                return 1;
            }
        }
    }
    return 0;
}
