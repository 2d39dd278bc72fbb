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
// Usage: replan_bench [--repeats R]    (default 15)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "bench/Percentile.h"
#include "kit/fk_Material.h"
#include "planning/DistanceMap.h"
#include "planning/GridPlanner.h"
#include "planning/SizedGrid.h"
#include "world/World.h"

namespace {

double millisecondsOf(const std::function<void()>& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The median of at least `repeats` runs, more while they add up to under a second (at most
// 201: a median less moved by other work on a shared machine), or of three when the first
// already takes over half a second.
double medianMilliseconds(int repeats, const std::function<void()>& run) {
    std::vector<double> times{millisecondsOf(run)};
    double total = times[0];
    if (times[0] > 500.0) repeats = 3;
    while (int(times.size()) < repeats || (total < 1000.0 && times.size() < 201)) {
        times.push_back(millisecondsOf(run));
        total += times.back();
    }
    if (times.size() % 2 == 0) times.pop_back();  // an odd count: the median is one of them
    return percentile(times, 0.5);
}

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

}  // namespace

int main(int argc, char** argv) {
    int repeats = 15;
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--repeats") == 0 && k + 1 < argc) {
            repeats = std::max(1, std::atoi(argv[++k]));
        } else {
            std::fprintf(stderr, "usage: replan_bench [--repeats R]\n");
            return 2;
        }
    }
    fk_InitMaterial();
    GridPlanner planner;
    for (const int32_t cells : {32, 256, 1024}) {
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
    return 0;
}
