/*
 * The tests build a GuideObject, change its cell count or spacing, and read back the line
 * segments, model scales and scene entries that result. The cell count decides the shared grid's
 * segments, which are in cell units, and half of it times the spacing gives the axis scale. The
 * spacing alone is the grid scale. The fixture replaces the kit's error handler around each test,
 * so a test can tell a change refused silently from one the kit reported.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "kit/fk_Error.h"
#include "kit/fk_Line.h"
#include "kit/fk_Scene.h"
#include "viewer/GuideObject.h"

// Googletest finds this by argument-dependent lookup, which does not look into the anonymous
// namespace below, so it has to stay outside it. It makes a failed comparison show coordinates.
void PrintTo(const fk_Vector& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

namespace {

// Captures the kit's error reports for the life of the test.
class GuideTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler writes into this fixture through the captured pointer. It is installed
        // before the test body runs, so reports from a GuideObject's construction are caught as
        // well.
        previous_ = fk_SetErrorHandler([this](const fk_ErrorReport& r) { reports_.push_back(r); });
    }
    // Without this the kit would keep a handler whose captured fixture is destroyed after the
    // test.
    void TearDown() override { fk_SetErrorHandler(previous_); }

    std::vector<fk_ErrorReport> reports_;

  private:
    fk_ErrorHandler previous_;
};

// Where a model puts a local point of its shape (before scaling).
fk_Vector placeThrough(const fk_Model& m, const fk_Vector& p) {
    // The z term is subtracted because a model faces along its local -Z. With getVec at (0, 0, -1)
    // and up at (0, 1, 0), a point keeps its own coordinates, moved by the position.
    return m.getPosition() + p.x * m.getRightVec() + p.y * m.getUpvec() - p.z * m.getVec();
}

const fk_Line* lineOf(const fk_Model& m) {
    const fk_Shape* shape = m.getShape();
    // The static_cast below checks nothing itself, so the type is tested first. A model with no
    // shape or another kind of shape gives null, which callers must assert on before use.
    if (shape == nullptr || shape->getType() != fk_ShapeType::Line) return nullptr;
    return static_cast<const fk_Line*>(shape);
}

// The grid's segments as written, one line parallel to Z then one parallel to X per pass.
std::vector<fk_Line::Segment> segmentsOf(const GuideObject& guide) {
    // Returned by value, so a list taken before a setter call still holds the old segments to
    // compare with.
    return guide.getGridLines().getSegments();
}

void expectSegments(const std::vector<fk_Line::Segment>& actual,
                    const std::vector<fk_Line::Segment>& expected) {
    // A size mismatch leaves this helper before the loop can index past the shorter list. The
    // calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].a, expected[i].a) << "segment " << i;
        EXPECT_EQ(actual[i].b, expected[i].b) << "segment " << i;
    }
}

void expectScales(const GuideObject& guide, double axis, double grid) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(guide.getAxisModel(k).getScale(), axis) << "axis model " << k;
        EXPECT_DOUBLE_EQ(guide.getGridModel(k).getScale(), grid) << "grid model " << k;
    }
}

TEST_F(GuideTest, ConstructionBuildsColouredAxesAndSharedGrid) {
    GuideObject guide;
    const fk_Vector unit[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float colour[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const fk_Model& axis = guide.getAxisModel(k);
        const fk_Line* line = lineOf(axis);
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->getSegments().size(), 1u);
        EXPECT_EQ(line->getSegments()[0].a, fk_Vector(0, 0, 0));
        // Each axis line is one unit long, so its model's scale is the length drawn: half of 20
        // cells times 5 is 50.
        EXPECT_EQ(line->getSegments()[0].b, unit[k]);
        const fk_Color c = axis.getLineColor();
        EXPECT_EQ(c.r, colour[k][0]);
        EXPECT_EQ(c.g, colour[k][1]);
        EXPECT_EQ(c.b, colour[k][2]);
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_DOUBLE_EQ(axis.getWidth(), 4.0);
        // The axis models are not turned. Their directions come from the segments' end points.
        EXPECT_EQ(axis.getVec(), fk_Vector(0, 0, -1));
        EXPECT_EQ(axis.getUpvec(), fk_Vector(0, 1, 0));

        const fk_Model& grid = guide.getGridModel(k);
        // The addresses are compared: all three models use one line shape, so rebuilding it
        // changes the grid in every plane.
        EXPECT_EQ(grid.getShape(), &guide.getGridLines());
        EXPECT_DOUBLE_EQ(grid.getWidth(), 1.0);
        EXPECT_EQ(grid.getPosition(), fk_Vector(0, 0, 0));
    }
    EXPECT_EQ(guide.getCellCount(), 20);
    EXPECT_DOUBLE_EQ(guide.getSpacing(), 5.0);
    expectScales(guide, 50.0, 5.0);  // axes 50 long, grid lines 5 apart
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GuideTest, GridModelsLayTheGridIntoTheirPlanes) {
    GuideObject guide;
    // The grid lies in local y = 0, so no point has a height. Model 1 takes (3, 0, -7) to (3, 7,
    // 0) and model 2 takes it to (0, -3, -7), which pins the signs of the turns as well as the
    // planes.
    const fk_Vector points[] = {{3, 0, -7}, {1, 0, 0}, {0, 0, 1}, {-10, 0, 10}};
    for (const fk_Vector& p : points) {
        SCOPED_TRACE(::testing::PrintToString(p));
        EXPECT_EQ(placeThrough(guide.getGridModel(0), p), fk_Vector(p.x, 0, p.z));
        EXPECT_EQ(placeThrough(guide.getGridModel(1), p), fk_Vector(p.x, -p.z, 0));
        EXPECT_EQ(placeThrough(guide.getGridModel(2), p), fk_Vector(0, -p.x, p.z));
    }
}

TEST_F(GuideTest, TwentyCellsGiveFortyTwoInterleavedLines) {
    GuideObject guide;
    std::vector<fk_Line::Segment> expected;
    // 21 passes of two lines give the 42. The z of the second line is negated: the first pass
    // gives x = -10 with z = 10, the last x = 10 with z = -10.
    for (int v = -10; v <= 10; ++v) {
        expected.push_back({{double(v), 0, 10}, {double(v), 0, -10}});    // parallel to Z
        expected.push_back({{-10, 0, double(-v)}, {10, 0, double(-v)}});  // parallel to X
    }
    expectSegments(segmentsOf(guide), expected);
}

TEST_F(GuideTest, OddCellCountPutsTheLastLinesOneCellOutside) {
    GuideObject guide;
    guide.setCellCount(5);
    // Six passes run from -2 to 3 while the line ends stay at 2 either side, so the last pair lies
    // at x = 3 and z = -3.
    expectSegments(segmentsOf(guide), {
                                          {{-2, 0, 2}, {-2, 0, -2}},
                                          {{-2, 0, 2}, {2, 0, 2}},
                                          {{-1, 0, 2}, {-1, 0, -2}},
                                          {{-2, 0, 1}, {2, 0, 1}},
                                          {{0, 0, 2}, {0, 0, -2}},
                                          {{-2, 0, 0}, {2, 0, 0}},
                                          {{1, 0, 2}, {1, 0, -2}},
                                          {{-2, 0, -1}, {2, 0, -1}},
                                          {{2, 0, 2}, {2, 0, -2}},
                                          {{-2, 0, -2}, {2, 0, -2}},
                                          {{3, 0, 2}, {3, 0, -2}},
                                          {{-2, 0, -3}, {2, 0, -3}},
                                      });
    EXPECT_EQ(guide.getCellCount(), 5);
    expectScales(guide, 10.0, 5.0);  // half of 5 truncates to 2
}

TEST_F(GuideTest, CellCountSetsTheAxisLength) {
    const struct {
        int count;
        // Odd counts round down: 3 cells give the same axis as 2, 1 * 5, and 21 the same as 20, 10
        // * 5. The segment count still follows the full cell count.
        double axisScale;
    } cases[] = {{2, 5.0}, {3, 5.0}, {4, 10.0}, {21, 50.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        GuideObject guide;
        guide.setCellCount(c.count);
        EXPECT_EQ(guide.getCellCount(), c.count);
        EXPECT_EQ(segmentsOf(guide).size(), size_t(2 * (c.count + 1)));
        expectScales(guide, c.axisScale, 5.0);
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GuideTest, CellCountBelowOneKeepsTheOldGrid) {
    for (int count : {0, -1, INT_MIN}) {
        SCOPED_TRACE(count);
        GuideObject guide;
        // Starting from 5 cells rather than the initial 20 shows that a refused count keeps the
        // current grid and does not restore the first one.
        guide.setCellCount(5);
        const auto before = segmentsOf(guide);
        guide.setCellCount(count);
        EXPECT_EQ(guide.getCellCount(), 5);
        expectSegments(segmentsOf(guide), before);
        expectScales(guide, 10.0, 5.0);
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GuideTest, OneCellIsRefusedAsAxisScaleAndKeepsTheOldScale) {
    GuideObject guide;
    guide.setCellCount(1);
    EXPECT_EQ(guide.getCellCount(), 1);
    // Half of 1 is 0: every line shrinks to a point, the second pass's one cell out.
    expectSegments(segmentsOf(guide), {
                                          {{0, 0, 0}, {0, 0, 0}},
                                          {{0, 0, 0}, {0, 0, 0}},
                                          {{1, 0, 0}, {1, 0, 0}},
                                          {{0, 0, -1}, {0, 0, -1}},
                                      });
    // The axis scale would be 0 * 5, which the kit refuses, so 50 remains from the initial 20
    // cells although the count and the segments have changed. The grid scale is the spacing, still
    // valid, and adds no report.
    expectScales(guide, 50.0, 5.0);
    ASSERT_EQ(reports_.size(), 3u);  // one per axis model
    for (const auto& r : reports_) {
        EXPECT_EQ(r.className, "fk_MatrixAdmin");
        EXPECT_EQ(r.functionName, "setScale");
        EXPECT_EQ(r.message, "Zero Scale Error.");
    }
}

TEST_F(GuideTest, SpacingRescalesAxesAndGridsAboveTheThreshold) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double spacing;
        double expectedSpacing, axisScale, gridScale;
    } cases[] = {
        {0.0, 5.0, 50.0, 5.0}, {-2.0, 5.0, 50.0, 5.0},   {0.99e-8, 5.0, 50.0, 5.0},
        {nan, 5.0, 50.0, 5.0}, {1e-8, 1e-8, 1e-7, 1e-8}, {2.0, 2.0, 20.0, 2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        GuideObject guide;
        const auto before = segmentsOf(guide);
        guide.setSpacing(c.spacing);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, not a fixed tolerance, so it
        // still tells spacings near 1e-8 apart.
        EXPECT_DOUBLE_EQ(guide.getSpacing(), c.expectedSpacing);
        expectScales(guide, c.axisScale, c.gridScale);
        expectSegments(segmentsOf(guide), before);  // the spacing only scales the models
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(GuideTest, SpacingIsKeptWhenTheCellCountChanges) {
    GuideObject guide;
    guide.setSpacing(2.0);
    guide.setCellCount(6);
    // Half of 6 cells times 2 is 6. Falling back to the initial spacing of 5 would give 15.
    expectScales(guide, 6.0, 2.0);
}

TEST_F(GuideTest, AddToSceneEntersTheSelectedModelsInFlagOrder) {
    GuideObject guide;
    const fk_Model* ax = &guide.getAxisModel(0);
    const fk_Model* ay = &guide.getAxisModel(1);
    const fk_Model* az = &guide.getAxisModel(2);
    const fk_Model* xz = &guide.getGridModel(0);
    const fk_Model* xy = &guide.getGridModel(1);
    const fk_Model* yz = &guide.getGridModel(2);
    const struct {
        int flags;
        // The expected order is fixed, axes before grids, whatever order the flags are combined
        // in: the X axis precedes the YZ grid even when the grid's flag is written first.
        std::vector<const fk_Model*> entered;
    } cases[] = {
        {GUIDE_GRID_XZ, {xz}},           {0, {}},
        {63, {ax, ay, az, xz, xy, yz}},  {GUIDE_GRID_YZ | GUIDE_AXIS_X, {ax, yz}},
        {64 | 128 | GUIDE_AXIS_Z, {az}},  // unknown bits are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        fk_Scene scene;
        fk_Model other;
        // A model already in the scene shows that the guide's models are appended after it and
        // that it is left in place.
        scene.entryModel(&other);
        guide.addToScene(&scene, c.flags);
        std::vector<const fk_Model*> expected{&other};
        expected.insert(expected.end(), c.entered.begin(), c.entered.end());
        const auto& list = scene.getDisplayList();
        EXPECT_EQ(std::vector<const fk_Model*>(list.begin(), list.end()), expected);
        EXPECT_TRUE(scene.getLightList().empty());
    }
}

TEST_F(GuideTest, AddingTwiceMovesTheModelsToTheEndOnce) {
    for (int flags : {int(GUIDE_GRID_XZ), 63}) {
        SCOPED_TRACE(flags);
        GuideObject guide;
        fk_Scene scene;
        fk_Model before, between;
        scene.entryModel(&before);
        guide.addToScene(&scene, flags);
        // This entry separates a move from a second call that does nothing: models that kept their
        // places would still stand before it. Comparing the whole list also rules out duplicates.
        scene.entryModel(&between);
        guide.addToScene(&scene, flags);

        const auto& list = scene.getDisplayList();
        std::vector<const fk_Model*> expected{&before, &between};
        if (flags == GUIDE_GRID_XZ) {
            expected.push_back(&guide.getGridModel(0));
        } else {
            for (int k = 0; k < 3; ++k) expected.push_back(&guide.getAxisModel(k));
            for (int k = 0; k < 3; ++k) expected.push_back(&guide.getGridModel(k));
        }
        EXPECT_EQ(std::vector<const fk_Model*>(list.begin(), list.end()), expected);
    }
}

TEST_F(GuideTest, NullSceneIsIgnored) {
    GuideObject guide;
    guide.addToScene(nullptr, 63);
    // A null scene is passed over silently, with no report to the kit's handler.
    EXPECT_TRUE(reports_.empty());
}

}  // namespace
