// The trajectory plot: the recorded paths are the motion code's own, and the SVG carries them
// point for point in the program's orientation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "explorer/trajectory/FollowedPath.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Material.h"
#include "motion/BallMotion.h"
#include "planning/DistanceMap.h"

namespace {

class TrajectoryPlotTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        fk_InitMaterial();
        recorded = new PlannedLayout(recordTrajectories());
    }
    static void TearDownTestSuite() { delete recorded; }

    static PlannedLayout* recorded;
};

PlannedLayout* TrajectoryPlotTest::recorded = nullptr;

std::vector<PlotPoint> polylinePoints(const std::string& svg, const std::string& id) {
    // Found by plain search: std::regex recurses once per character it matches, and a points
    // list thousands of characters long overflows the stack of a sanitized build.
    const size_t element = svg.find("<polyline id=\"" + id + "\"");
    if (element == std::string::npos) return {};
    const std::string tag = svg.substr(element, svg.find('>', element) - element);
    const std::string key = " points=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    const std::string list = tag.substr(from, tag.find('"', from) - from);
    std::vector<PlotPoint> points;
    const std::regex pair("(-?[0-9.]+),(-?[0-9.]+)");
    for (std::sregex_iterator it(list.begin(), list.end(), pair), end; it != end; ++it) {
        points.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    }
    return points;
}

// The text drawn nearest to a point of the picture (within a cell's reach).
std::string textNear(const std::string& svg, PlotPoint p) {
    const std::regex element("<text x=\"([^\"]*)\" y=\"([^\"]*)\"[^>]*>([^<]*)</text>");
    std::string best;
    double bestDistance = 20.0;
    for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
        const double d = std::hypot(std::stod((*it)[1]) - p.x, std::stod((*it)[2]) - p.y);
        if (d < bestDistance) bestDistance = d, best = (*it)[3];
    }
    return best;
}

TEST_F(TrajectoryPlotTest, PathsAndWallsComeFromTheDemosWorld) {
    const PlannedLayout& t = *recorded;
    const std::vector<fk_Vector>& descent = t.run(MotionMode::kDescendMap).path;
    const std::vector<fk_Vector>& seek = t.run(MotionMode::kSeekGoal).path;

    // The descent stops at the first pass that enters the goal cell, as the motion code runs it.
    fk_Scene scene;
    World world{demoLayout()};
    world.build(scene);
    int passes = 0;
    auto inGoalCell = [&] {
        const fk_Vector p = world.startBall.getPosition();
        const int32_t i = cellIndexOf(p.x), j = cellIndexOf(p.z);
        return GridMap::contains(i, j) && t.map.view().at(i, j).distance == 0;
    };
    while (!inGoalCell() && passes < kMaxPasses) {
        descendStep(world.startBall, World::kBallRadius, world.wallColliders(), t.map.view()),
            ++passes;
    }
    ASSERT_EQ(descent.size(), size_t(passes) + 1);
    EXPECT_TRUE(descent.back() == world.startBall.getPosition());
    EXPECT_NEAR(descent.back().x, 5.1, 0.1);
    EXPECT_NEAR(descent.back().z, 7.49, 0.1);

    // The seek ends pressed against wall 0 behind the goal: its last step was cancelled.
    ASSERT_GE(seek.size(), 3u);
    const fk_Vector& end = seek.back();
    EXPECT_NEAR(end.x, 7.5, 0.05);
    EXPECT_NEAR(end.z, -7.0, 1e-6);
    EXPECT_LT((end - seek[seek.size() - 2]).dist(), kSeekSettled);
    EXPECT_GE((seek[seek.size() - 2] - seek[seek.size() - 3]).dist(), kSeekSettled);
    EXPECT_TRUE(seek.front() == t.start);

    // Each wall's floor print spans its real rectangle (x0..x1, z0..z1).
    const double expected[2][4] = {{-15, 10, -5, 0}, {10, 15, -10, 15}};
    for (int k = 0; k < 2; ++k) {
        double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
        for (const fk_Vector& c : t.walls[k]) {
            lo[0] = std::min(lo[0], c.x), hi[0] = std::max(hi[0], c.x);
            lo[1] = std::min(lo[1], c.z), hi[1] = std::max(hi[1], c.z);
        }
        EXPECT_NEAR(lo[0], expected[k][0], 1e-9) << "wall " << k;
        EXPECT_NEAR(hi[0], expected[k][1], 1e-9) << "wall " << k;
        EXPECT_NEAR(lo[1], expected[k][2], 1e-9) << "wall " << k;
        EXPECT_NEAR(hi[1], expected[k][3], 1e-9) << "wall " << k;
    }
}

TEST_F(TrajectoryPlotTest, SvgDrawsEveryRecordedPointInTheProgramsOrientation) {
    const PlannedLayout& t = *recorded;
    const std::string svg = trajectorySvg(t);

    struct Path {
        const char* id;
        const std::vector<fk_Vector>& recorded;
    } paths[] = {{"seek-path", t.run(MotionMode::kSeekGoal).path},
                 {"descent-path", t.run(MotionMode::kDescendMap).path}};
    for (const Path& path : paths) {
        const std::vector<PlotPoint> drawn = polylinePoints(svg, path.id);
        ASSERT_EQ(drawn.size(), path.recorded.size()) << path.id;
        // One report for the first point out of place, not one for each of thousands.
        size_t misplaced = 0, first = 0;
        for (size_t k = 0; k < drawn.size(); ++k) {
            const PlotPoint want = plotPoint(path.recorded[k]);
            if (std::abs(drawn[k].x - want.x) > 0.01 || std::abs(drawn[k].y - want.y) > 0.01) {
                if (misplaced++ == 0) first = k;
            }
        }
        EXPECT_EQ(misplaced, 0u) << path.id << ": the first at point " << first << " of "
                                 << drawn.size() << ", drawn at (" << drawn[first].x << ", "
                                 << drawn[first].y << ")";
    }

    // +x to the right, +z downward, as the program's first picture and console print...
    const PlotPoint topLeft = plotPoint({-20, 0, -20});
    const PlotPoint topRight = plotPoint({20, 0, -20});
    const PlotPoint bottomLeft = plotPoint({-20, 0, 20});
    EXPECT_GT(topRight.x, topLeft.x + 100);
    EXPECT_NEAR(topRight.y, topLeft.y, 1e-9);
    EXPECT_GT(bottomLeft.y, topLeft.y + 100);
    EXPECT_NEAR(bottomLeft.x, topLeft.x, 1e-9);
    // ...and each cell shows its own distance: the top-right cell (7, 0) is 11 steps away,
    // the bottom-left (0, 7) 7; a transposed grid would swap them.
    EXPECT_EQ(textNear(svg, plotPoint(cellCenter(7, 0))), "11");
    EXPECT_EQ(textNear(svg, plotPoint(cellCenter(0, 7))), "7");

    EXPECT_NE(
        svg.find("Seek: " + std::to_string(t.run(MotionMode::kSeekGoal).passes()) + " passes"),
        std::string::npos);
    EXPECT_NE(
        svg.find("Descend: " + std::to_string(t.run(MotionMode::kDescendMap).passes()) + " passes"),
        std::string::npos);
}

// The fill of every square a cell wide, by its top-left corner in whole pixels.
std::map<std::pair<long, long>, std::string> cellFills(const std::string& svg, double cellPx) {
    const std::regex element(
        "<rect x=\"([^\"]*)\" y=\"([^\"]*)\" width=\"([^\"]*)\" height=\"[^\"]*\" "
        "fill=\"(#[0-9a-f]{6})\"/>");
    std::map<std::pair<long, long>, std::string> fills;
    for (std::sregex_iterator it(svg.begin(), svg.end(), element), end; it != end; ++it) {
        if (std::fabs(std::stod((*it)[3]) - cellPx) > 0.01) continue;
        fills[{std::lround(std::stod((*it)[1])), std::lround(std::stod((*it)[2]))}] = (*it)[4];
    }
    return fills;
}

TEST_F(TrajectoryPlotTest, ASearchPictureShowsTheFirstSearchsExpansionAndEveryPath) {
    const PlannedLayout& t = *recorded;
    std::vector<PlottedSearch> searches;
    for (const char* name : {"bfs", "theta"}) {
        const SearchMethod& method = *findSearchMethod(name);
        searches.push_back({&method, searchPath(t, method)});
    }
    const std::string svg = searchSvg(t, searches);
    EXPECT_EQ(svg.find("seek-path"), std::string::npos);  // the searches, not the motions
    for (const PlottedSearch& s : searches) {
        const std::vector<PlotPoint> drawn =
            polylinePoints(svg, std::string(s.method->name) + "-search");
        ASSERT_EQ(drawn.size(), s.result.corners.size()) << s.method->name;
        ASSERT_GE(drawn.size(), 2u);
        for (size_t k = 0; k < drawn.size(); ++k) {
            const PlotPoint q = plotPoint({s.result.corners[k].x, 0.0, s.result.corners[k].z});
            EXPECT_NEAR(drawn[k].x, q.x, 0.01);
            EXPECT_NEAR(drawn[k].y, q.y, 0.01);
        }
    }

    // Exactly the cells bfs took are shaded, each darker than those taken before it.
    const ConstGridView grid = t.map.view();
    const double cellPx = 600.0 / grid.size();
    const std::map<std::pair<long, long>, std::string> fills = cellFills(svg, cellPx);
    std::vector<int32_t> first(size_t(grid.geometry().cellCount()), -1);
    const std::vector<int32_t>& expansion = searches[0].result.expansion;
    for (size_t k = expansion.size(); k-- > 0;) first[size_t(expansion[k])] = int32_t(k);
    int lastLevel = 3 * 256;
    for (size_t k = 0; k < expansion.size(); ++k) {
        if (first[size_t(expansion[k])] != int32_t(k)) continue;  // taken again later
        const int32_t i = expansion[k] / grid.size(), j = expansion[k] % grid.size();
        const PlotPoint c = plotPoint(grid.geometry().cellCenter(i, j), grid.geometry());
        const auto fill =
            fills.find({std::lround(c.x - cellPx / 2), std::lround(c.y - cellPx / 2)});
        ASSERT_NE(fill, fills.end()) << "cell " << i << "," << j << " taken but not shaded";
        const unsigned long rgb = std::stoul(fill->second.substr(1), nullptr, 16);
        const int level = int((rgb >> 16) & 0xff) + int((rgb >> 8) & 0xff) + int(rgb & 0xff);
        EXPECT_LE(level, lastLevel) << "cell " << i << "," << j;
        lastLevel = level;
    }
    size_t taken = 0;
    for (const int32_t f : first) taken += f >= 0;
    EXPECT_EQ(fills.size(), taken);  // no cell shaded that bfs did not take
    char legend[80];
    std::snprintf(legend, sizeof legend, "bfs: path %.2f units, expanded %zu",
                  searches[0].result.length, expansion.size());
    EXPECT_NE(svg.find(legend), std::string::npos) << legend;
}

}  // namespace
