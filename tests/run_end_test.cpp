// How a moving mode's run that gets nowhere ends: a descent that dithers between two cells until
// the cap is told as circling between them, in the report and in the plot.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/plan_report/LayoutPlan.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "kit/fk_Material.h"
#include "tests/FileText.h"
#include "world/DemoScene.h"

namespace {

// The descent heads from cell (5, 2) for (5, 1), the turned wall's end pushes it back over the
// border at z = -10, and it heads for (5, 1) again, for good.
const char* const kDithering =
    "start = [12.5, -12.5]\ngoal = [-7.5, -12.5]\n"
    "[[wall]]\ncentre = [12, -15]\nsize = [15, 2.5]\nturn = 15\n";

TEST(RunEndTest, ADescentDitheringBetweenTwoCellsIsToldAsCirclingBetweenThem) {
    fk_InitMaterial();
    Layout layout;
    LayoutError error;
    ASSERT_TRUE(parseLayout(kDithering, "dither.toml", layout, error)) << error.text();
    DemoScene<NoViewer> demo(layout);
    demo.build();
    std::ostringstream text;
    PlannedLayout t;
    fileText([&](FILE* out) { t = planAndReport(demo.world, text, out); });

    const RecordedRun& descent = t.run(MotionMode::kDescendMap);
    ASSERT_EQ(descent.end, RunEnd::kCircling) << text.str();
    ASSERT_EQ(descent.circled.size(), 2u);
    EXPECT_EQ(descent.circled[0].i, 5);
    EXPECT_EQ(descent.circled[0].j, 1);
    EXPECT_EQ(descent.circled[1].i, 5);
    EXPECT_EQ(descent.circled[1].j, 2);
    EXPECT_NE(text.str().find("descent: circling between cells (5, 1) and (5, 2) at the cap of "
                              "20000 passes, at ("),
              std::string::npos)
        << text.str();
    EXPECT_EQ(text.str().find("still moving"), std::string::npos) << text.str();
    // The runs that end otherwise are told as before.
    EXPECT_EQ(t.run(MotionMode::kSeekGoal).end, RunEnd::kGoalCell);

    const std::string svg = trajectorySvg(t);
    EXPECT_NE(svg.find(">circling between cells (5, 1) and (5, 2) at ("), std::string::npos);
    EXPECT_NE(svg.find("the cap, circling between cells (5, 1) and (5, 2) at ("),
              std::string::npos);
}

}  // namespace
