// The kit layer's vector maths, placement operations, refusals and scene lists, and images
// made small enough for a texture.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kit/fk_Block.h"
#include "kit/fk_Error.h"
#include "kit/fk_FittedImage.h"
#include "kit/fk_Light.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_TexturePlane.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void expectNear(const fk_Vector& actual, const fk_Vector& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Collects the kit's error reports for the lifetime of the fixture.
class ErrorCapture {
  public:
    ErrorCapture()
        : previous_(fk_SetErrorHandler([this](const fk_ErrorReport& r) { reports.push_back(r); })) {
    }
    ~ErrorCapture() { fk_SetErrorHandler(previous_); }
    std::vector<fk_ErrorReport> reports;

  private:
    fk_ErrorHandler previous_;
};

TEST(VectorTest, ZeroAndEqualityUseOneMicronOfDistance) {
    EXPECT_TRUE(fk_Vector(0.9e-6, 0, 0).isZero());
    EXPECT_FALSE(fk_Vector(1.1e-6, 0, 0).isZero());
    // Equality is a distance, not a per-component comparison: three components of 0.7e-6
    // each are within tolerance one by one but 1.2e-6 apart in all.
    EXPECT_TRUE(fk_Vector(1, 2, 3) == fk_Vector(1 + 0.9e-6, 2, 3));
    EXPECT_FALSE(fk_Vector(1, 2, 3) == fk_Vector(1 + 0.7e-6, 2 + 0.7e-6, 3 + 0.7e-6));
}

TEST(VectorTest, NormalizeRefusesTinyVectorsAndLeavesThemAlone) {
    fk_Vector tiny(0.5e-6, 0.0, 0.0);
    EXPECT_FALSE(tiny.normalize());
    EXPECT_EQ(tiny.x, 0.5e-6);

    fk_Vector v(3.0, 0.0, 4.0);
    EXPECT_TRUE(v.normalize());
    expectNear(v, {0.6, 0.0, 0.8});
}

TEST(VectorTest, ArithmeticIsRightHanded) {
    const fk_Vector x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    expectNear(x ^ y, z);
    expectNear(y ^ z, x);
    EXPECT_DOUBLE_EQ(fk_Vector(1, 2, 3) * fk_Vector(4, -5, 6), 12.0);
    expectNear(fk_Vector(5, 5, 5) - fk_Vector(1, 2, 3), {4, 3, 2});
    expectNear(-fk_Vector(1, -2, 3), {-1, 2, -3});
}

TEST(PlacementTest, DefaultFrameLooksDownNegativeZ) {
    fk_Model m;
    expectNear(m.getPosition(), {0, 0, 0});
    expectNear(m.getVec(), {0, 0, -1});
    expectNear(m.getUpvec(), {0, 1, 0});
    expectNear(m.getRightVec(), {1, 0, 0});
}

TEST(PlacementTest, MovesInGlobalAndLocalCoordinates) {
    fk_Model m;
    m.glMoveTo(1, 2, 3);
    m.glTranslate(1, 1, 1);
    expectNear(m.getPosition(), {2, 3, 4});

    // Turned to face +x: forward is +x, right is +z.
    m.glFocus(10, 3, 4);
    m.loTranslate(0, 0, -2);  // two forward
    expectNear(m.getPosition(), {4, 3, 4});
    m.loTranslate(1, 0, 0);  // one to the right
    expectNear(m.getPosition(), {4, 3, 5});
    m.loTranslate(0, 1, 0);  // one up
    expectNear(m.getPosition(), {4, 4, 5});
}

TEST(PlacementTest, FocusStraightDownKeepsTheHeading) {
    // The camera of the demo: 60 above the origin, turned to look at it.
    fk_Model camera;
    camera.glMoveTo(0, 60, 0);
    ASSERT_TRUE(camera.glFocus(0, 0, 0));
    expectNear(camera.getVec(), {0, -1, 0});
    expectNear(camera.getUpvec(), {0, 0, -1});
    ASSERT_TRUE(camera.glUpvec(0, 0, -1));
    expectNear(camera.getUpvec(), {0, 0, -1});

    // Straight up from a model heading along +x keeps that heading: up points back along -x.
    fk_Model m;
    m.glFocus(1, 0, 0);
    m.glFocus(0, 5, 0);
    expectNear(m.getVec(), {0, 1, 0});
    expectNear(m.getUpvec(), {-1, 0, 0});
}

TEST(PlacementTest, FocusTurnsTheLightAlongTheDiagonal) {
    fk_Model light;
    light.glFocus(-1, -1, -1);
    const double s = 1.0 / std::sqrt(3.0);
    expectNear(light.getVec(), {-s, -s, -s});
    EXPECT_NEAR(light.getVec() * light.getUpvec(), 0.0, 1e-12);
    EXPECT_GT(light.getUpvec().y, 0.0);  // bank 0: up leans upward
}

TEST(PlacementTest, FocusKeepsTheBankAngle) {
    fk_Model m;
    m.glAngle(0.0, 0.0, 0.3);  // banked, looking along -z
    m.glFocus(5, 0, 0);        // turn to +x
    // The up vector is turned by the same bank about the new direction.
    const fk_Vector natural(0, 1, 0), right = m.getVec() ^ natural;
    EXPECT_NEAR(std::atan2(m.getUpvec() * right, m.getUpvec() * natural), 0.3, 1e-12);
    expectNear(m.getVec(), {1, 0, 0});
}

TEST(PlacementTest, RotationAboutAWorldAxisLineIsRightHanded) {
    // The demo's second wall: a quarter turn about the vertical through the origin.
    fk_Model wall;
    ASSERT_TRUE(wall.glRotateWithVec(0, 0, 0, fk_Y, kPi / 2));
    expectNear(wall.getVec(), {-1, 0, 0});
    expectNear(wall.getUpvec(), {0, 1, 0});

    // The position turns about the line through the given point, not through the origin.
    fk_Model m;
    m.glMoveTo(2, 0, 1);
    m.glRotateWithVec(1, 5, 1, fk_Y, kPi / 2);  // (1, 0, 0) from the line turns to (0, 0, -1)
    expectNear(m.getPosition(), {1, 0, 0});
    m.glRotateWithVec(0, 0, 0, fk_X, kPi / 2);  // about x: (1, 0, 0) stays
    expectNear(m.getPosition(), {1, 0, 0});
    m.glRotateWithVec(0, 0, 0, fk_Z, kPi / 2);  // about z: x turns to y
    expectNear(m.getPosition(), {0, 1, 0});
}

TEST(PlacementTest, RotationAboutTwoPointsMatchesTheAxisForm) {
    fk_Model a, b;
    for (fk_Model* m : {&a, &b}) {
        m->glMoveTo(3, 4, 5);
        m->glFocus(0, 0, 0);
    }
    a.glRotateWithVec(fk_Vector(1, 1, 1), fk_Z, 0.7);
    b.glRotateWithVec(fk_Vector(1, 1, 1), fk_Vector(1, 1, 4), 0.7);
    expectNear(a.getPosition(), b.getPosition());
    expectNear(a.getVec(), b.getVec());
    expectNear(a.getUpvec(), b.getUpvec());
}

TEST(PlacementTest, ManySmallTurnsKeepTheFrameOrthonormal) {
    fk_Model m;
    m.glFocus(1, -1, -1);
    for (int pass = 0; pass < 100000; ++pass) m.glRotateWithVec(0, 0, 0, fk_Y, 0.01);
    EXPECT_NEAR(m.getVec().dist(), 1.0, 1e-12);
    EXPECT_NEAR(m.getUpvec().dist(), 1.0, 1e-12);
    EXPECT_NEAR(m.getVec() * m.getUpvec(), 0.0, 1e-12);
}

TEST(PlacementTest, AnglesMapLocalPoints) {
    struct Case {
        double head, pitch, bank;
        fk_Vector direction, up;
    } cases[] = {
        {0, 0, 0, {0, 0, -1}, {0, 1, 0}},
        {0, kPi / 2, 0, {0, 1, 0}, {0, 0, 1}},   // (x, 0, z) is drawn at (x, -z, 0)
        {0, 0, kPi / 2, {0, 0, -1}, {1, 0, 0}},  // (x, 0, z) is drawn at (0, -x, z)
        {kPi / 2, 0, 0, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        fk_Model m;
        m.glAngle(c.head, c.pitch, c.bank);
        expectNear(m.getVec(), c.direction);
        expectNear(m.getUpvec(), c.up);
    }
}

TEST(PlacementTest, RefusedOperationsChangeNothingAndReport) {
    struct Case {
        const char* function;
        const char* message;
        std::function<bool(fk_Model&)> op;
    } cases[] = {
        {"glFocus", "Zero-Vector Defined.", [](fk_Model& m) { return m.glFocus(1, 2, 3 + 1e-7); }},
        {"glUpvec", "Zero-Vector Defined.", [](fk_Model& m) { return m.glUpvec(0, 0, 0); }},
        {"glUpvec", "Up Vector Parallel Error.",
         [](fk_Model& m) { return m.glUpvec(m.getVec() * 3.0); }},
        {"glRotateWithVec", "Zero-Vector Defined.",
         [](fk_Model& m) { return m.glRotateWithVec(fk_Vector(1, 1, 1), fk_Vector(1, 1, 1), 1); }},
        {"setScale", "Zero Scale Error.", [](fk_Model& m) { return m.setScale(-0.5e-8); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ErrorCapture errors;
        fk_Model m;
        m.glMoveTo(1, 2, 3);
        m.glFocus(4, 0, 0);
        const fk_Vector position = m.getPosition(), direction = m.getVec(), up = m.getUpvec();

        EXPECT_FALSE(c.op(m));
        expectNear(m.getPosition(), position, 0.0);
        expectNear(m.getVec(), direction, 0.0);
        expectNear(m.getUpvec(), up, 0.0);
        EXPECT_EQ(m.getScale(), 1.0);
        ASSERT_EQ(errors.reports.size(), 1u);
        EXPECT_EQ(errors.reports[0].className, "fk_MatrixAdmin");
        EXPECT_EQ(errors.reports[0].functionName, c.function);
        EXPECT_EQ(errors.reports[0].message, c.message);
    }
}

TEST(PlacementTest, UpVectorIsMadePerpendicularToTheDirection) {
    fk_Model m;
    ASSERT_TRUE(m.glUpvec(1, 1, -5));  // has a part along the direction (0, 0, -1)
    expectNear(m.getUpvec(), {std::sqrt(0.5), std::sqrt(0.5), 0});
}

TEST(ErrorChannelTest, WritesOneLineToStandardErrorByDefault) {
    testing::internal::CaptureStderr();
    fk_Model m;
    m.setScale(0.0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "fk_MatrixAdmin::setScale: Zero Scale Error.\n");
}

TEST(SceneTest, EntrySortsLightsAndMovesReenteredModelsToTheEnd) {
    fk_Light lightShape;
    fk_Block block(1, 1, 1);
    fk_Model light, a, b, c;
    light.setShape(&lightShape);
    for (fk_Model* m : {&a, &b, &c}) m->setShape(&block);

    fk_Scene scene;
    for (fk_Model* m : {&a, &light, &b, &c, &a}) scene.entryModel(m);
    EXPECT_EQ(scene.getDisplayList(), (std::vector<fk_Model*>{&b, &c, &a}));
    EXPECT_EQ(scene.getLightList(), (std::vector<fk_Model*>{&light}));
}

TEST(ModelTest, MaterialIsCopiedAndLineWidthNeedsAPositiveValue) {
    fk_Material red;
    red.setDiffuse(0.7f, 0.0f, 0.0f);
    fk_Model m;
    m.setMaterial(red);
    red.setDiffuse(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(m.getMaterial().getDiffuse().r, 0.7f);

    EXPECT_EQ(m.getLineColor().r, 0.3f);  // without a line colour: the default grey
    m.setWidth(1e-9);
    EXPECT_EQ(m.getWidth(), 1.0);
    m.setWidth(4.0);
    EXPECT_EQ(m.getWidth(), 4.0);
}

}  // namespace

// A drawing that uploaded a plane's image some updates ago learns which texels changed since,
// the least rectangle holding them all, or that it must upload the whole image.
TEST(TexturePlaneTest, AnUpdateSaysWhichTexelsChangedSinceAnEarlierSerial) {
    fk_TexturePlane plane;
    plane.setImage(8, 4, std::vector<uint8_t>(8 * 4 * 4, 0));
    const uint64_t image = plane.getSerial();
    plane.updated(1, 1, 2, 1);
    const uint64_t first = plane.getSerial();
    plane.updated(5, 0, 9, 2);  // clipped to the image: columns 5 to 7
    struct Case {
        uint64_t since;
        bool known;
        int x, y, w, h;
    };
    for (const Case& c : {Case{image, true, 1, 0, 7, 2}, Case{first, true, 5, 0, 3, 2},
                          Case{plane.getSerial(), true, 0, 0, 0, 0}, Case{0, false, 0, 0, 0, 0}}) {
        int x = -1, y = -1, w = -1, h = -1;
        ASSERT_EQ(plane.changedSince(c.since, &x, &y, &w, &h), c.known) << c.since;
        if (!c.known) continue;
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    // Past the updates a plane keeps, or once a new image is set, only the whole will do.
    for (int k = 0; k < 16; ++k) plane.updated(0, 0, 1, 1);
    int x, y, w, h;
    EXPECT_FALSE(plane.changedSince(image, &x, &y, &w, &h));
    EXPECT_TRUE(plane.changedSince(plane.getSerial() - 3, &x, &y, &w, &h));
    const uint64_t last = plane.getSerial();
    plane.setImage(8, 4, std::vector<uint8_t>(8 * 4 * 4, 0));
    EXPECT_FALSE(plane.changedSince(last, &x, &y, &w, &h));
}

// An image wider than the largest texture is made smaller by the least whole factor that fits,
// each texel the mean of the square of texels it covers, weighted by alpha; a square cut by the
// image's edge takes the mean of those it holds. An image that fits is left as it is.
TEST(FittedImageTest, ATooLargeImageIsShrunkByAWholeFactorIntoMeansOfSquares) {
    const uint8_t clear[4] = {255, 255, 255, 0}, red[4] = {200, 0, 0, 255};
    const uint8_t dark[4] = {10, 20, 30, 255}, light[4] = {40, 50, 60, 255};
    // 5 × 3: the left 3 × 3 square clear but for one red texel, the right 2 × 3 dark over
    // light by columns.
    std::vector<uint8_t> image;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const uint8_t* t = x < 3 ? (x == 1 && y == 2 ? red : clear) : x == 3 ? dark : light;
            image.insert(image.end(), t, t + 4);
        }
    }
    // Factor 2 leaves 3 texels, a texture of 4 > 2; factor 3 leaves 2 × 1.
    const fk_FittedImage fitted = fk_FittedImage::fit(image.data(), 5, 3, 2);
    EXPECT_EQ(fitted.factor, 3);
    EXPECT_EQ(fitted.width, 2);
    EXPECT_EQ(fitted.height, 1);
    EXPECT_EQ(fitted.rgba, (std::vector<uint8_t>{200, 0, 0, 28, 25, 35, 45, 255}));

    const fk_FittedImage same = fk_FittedImage::fit(image.data(), 5, 3, 8);
    EXPECT_EQ(same.factor, 1);
    EXPECT_EQ(same.width, 5);
    EXPECT_EQ(same.height, 3);
    EXPECT_TRUE(same.rgba.empty());  // the image serves as it is
}
