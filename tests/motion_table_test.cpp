// A fourth moving mode, in this test's own table after the real ones: the recorder, the race, the
// plot, the report and the help all carry it, so a new mode is one row of the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/live_pass/ExplorerKeys.h"
#include "explorer/live_pass/Race.h"
#include "explorer/plan_report/RunReport.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Material.h"
#include "kit/fk_Sphere.h"
#include "world/DemoScene.h"

namespace {

// Strides along +x a tenth a pass up to the floor's centre line, then stands.
void strideStep(fk_Model& ball, const MotionSurroundings&) {
    const fk_Vector p = ball.getPosition();
    ball.glMoveTo({std::min(p.x + 0.1, 0.0), p.y, p.z});
}

constexpr MotionMode kStride = MotionMode(kMotionModeCount);
const MotionModeRow kFourModes[] = {
    kMotionModes[0],
    kMotionModes[1],
    kMotionModes[2],
    kMotionModes[3],
    {kStride, "stride", "Stride", "stride along x (mode 4)", "stride along x", "stride along x",
     0x2a8a8a, 0x1d6161, 26, strideStep},
};
static_assert(kMotionModeCount == 4, "the test's table takes the real rows and one of its own");
const MotionModeList kFour{kFourModes, 5};

class MotionTableTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { fk_InitMaterial(); }
    void SetUp() override {
        demo.build();
        plan = describeWorld(demo.world);
        planDistances(plan.map.view(), demo.world);
        recordRuns(plan, demo.world.wallColliders(), kFour);
    }

    DemoScene<NoViewer> demo;
    PlannedLayout plan;
};

TEST_F(MotionTableTest, TheRecorderAndTheRaceRunTheNewMode) {
    ASSERT_EQ(plan.runs.size(), 4u);
    const RecordedRun& stride = plan.runs[3];
    EXPECT_EQ(stride.mode, kStride);
    EXPECT_EQ(stride.end, RunEnd::kStopped);
    EXPECT_NEAR(stride.path.back().x, 0.0, 1e-9);
    EXPECT_EQ(stride.path.back().z, plan.start.z);

    fk_Sphere shape(4, 0.5);
    Race race(plan, demo.world.wallColliders(), shape, kFour);
    race.start();
    std::ostringstream said;
    for (int k = 0; k < kMaxPasses && race.running(); ++k) race.pass(said);
    const std::vector<const RecordedRun*> runs = race.runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[3]->mode, kStride);
    EXPECT_EQ(runs[3]->passes(), stride.passes());

    // The race and the report say the same line of the new mode.
    std::ostringstream line;
    reportRun(line, stride, plan.goal, kFour);
    EXPECT_EQ(line.str().rfind("stride:  stuck at ", 0), 0u) << line.str();
    EXPECT_NE(said.str().find(line.str()), std::string::npos) << said.str();
}

// The y of every line of text of the picture below the floor, by column (x left of the
// legend's second column, or right of it); a number centred on a legend's swatch is no line.
std::map<bool, std::vector<double>> rowsBelowTheFloor(const std::string& svg) {
    std::map<bool, std::vector<double>> rows;
    const std::regex text("<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"([^>]*)>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator();
         ++it) {
        const double x = std::stod((*it)[1]), y = std::stod((*it)[2]);
        if ((*it)[3].str().find("text-anchor=\"middle\"") != std::string::npos) continue;
        if (y > plotPoint({0, 0, kDemoGeometry.halfWidth()}).y + 30) rows[x > 440].push_back(y);
    }
    return rows;
}

double heightOf(const std::string& svg) {
    std::smatch m;
    std::regex_search(svg, m, std::regex("<svg [^>]*height=\"([0-9.]+)\""));
    return m.empty() ? 0.0 : std::stod(m[1]);
}

TEST_F(MotionTableTest, ThePlotDrawsTheNewModeAndItsTextFitsApart) {
    PlannedLayout demoModes = plan;
    recordRuns(demoModes, demo.world.wallColliders());
    const std::string four = trajectorySvg(plan, kFour);
    EXPECT_NE(four.find("<polyline id=\"stride-path\" fill=\"none\" stroke=\"#2a8a8a\""),
              std::string::npos);
    EXPECT_NE(four.find(">stride along x (mode 4)</text>"), std::string::npos);
    EXPECT_NE(
        four.find(">Stride: " + std::to_string(plan.runs[3].passes()) + " passes, then stuck"),
        std::string::npos);
    EXPECT_NE(four.find(">All 4 runs start at "), std::string::npos);
    EXPECT_NE(four.find(">Four ways to the goal: seek it, descend the distance map, follow a path, "
                        "or stride along x</text>"),
              std::string::npos);

    for (const std::string& svg : {trajectorySvg(demoModes), four}) {
        const double height = heightOf(svg);
        for (auto& [right, ys] : rowsBelowTheFloor(svg)) {
            std::sort(ys.begin(), ys.end());
            for (size_t k = 1; k < ys.size(); ++k) {
                EXPECT_GE(ys[k] - ys[k - 1], 14.0) << "rows at " << ys[k - 1] << " and " << ys[k];
            }
            EXPECT_LE(ys.back(), height - 4) << "a row out of the picture of height " << height;
        }
    }
    EXPECT_GT(heightOf(four), heightOf(trajectorySvg(demoModes)));
}

TEST_F(MotionTableTest, TheHelpNamesTheNewMode) {
    std::map<std::string, std::string> does;
    for (const ControlRow& row : controlRows(kFour)) does[row.control] = row.does;
    EXPECT_EQ(does["Enter"], "the ball: rest, seek the goal, descend the map, stride along x");
    EXPECT_EQ(does["R"], "race all 4 moving modes from the start");
    std::map<std::string, std::string> demoDoes;
    for (const ControlRow& row : controlRows()) demoDoes[row.control] = row.does;
    EXPECT_EQ(demoDoes["Enter"], "the ball: rest, seek the goal, descend the map");
    // The follow mode is raced, but Enter does not step through it.
    EXPECT_EQ(demoDoes["R"], "race all 3 moving modes from the start");
}

}  // namespace
