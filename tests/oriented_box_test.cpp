// The wall collider: offsets to the box and sphere push-outs, following its model.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "collision/OrientedBox.h"

namespace {

void expectNear(const fk_Vector& actual, const fk_Vector& expected, double tolerance = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A wall-sized box on an unmoved model at the origin: x -12.5..12.5, y and z -2.5..2.5.
class WallBoxTest : public testing::Test {
  protected:
    void SetUp() override {
        box.setSize(25, 5, 5);
        box.attach(&wall);
    }
    fk_Model wall;
    OrientedBox box;
};

TEST_F(WallBoxTest, OffsetPointsFromThePointToTheBox) {
    struct Case {
        fk_Vector point, offset;
    } cases[] = {
        {{20, 0, 0}, {-7.500000006, 0, 0}},  // beyond a face, lengthened by (h + 1e-8) / h
        {{5, 2, -1}, {0, 0, 0}},             // inside
        {{12.5, 0, 0}, {0, 0, 0}},           // on a face
        {{-13.5, 3.5, 0}, {1.0000000008, -1.000000004, 0}},  // beyond an edge: both add up
        {{13.5, 3.5, -4.5}, {-1.0000000008, -1.000000004, 2.000000008}},  // beyond a corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << ", " << c.point.z);
        expectNear(box.offsetTo(c.point), c.offset, 1e-11);
    }
    EXPECT_EQ(box.offsetTo({5, 2, -1}).dist2(), 0.0);  // exactly zero inside
}

TEST_F(WallBoxTest, PushOutSphereReportsTheOverlapTowardTheBox) {
    fk_Vector out;
    ASSERT_TRUE(box.pushOutSphere({14, 0, 0}, 2.0, &out));
    expectNear(out, {-0.5000000088, 0, 0}, 1e-12);
    EXPECT_NEAR((fk_Vector(14, 0, 0) - out).x, 14.5000000088, 1e-12);
}

TEST_F(WallBoxTest, PushOutSphereMissesClearsTheResult) {
    struct Case {
        fk_Vector centre;
        double radius;
    } cases[] = {
        {{14.5, 0, 0}, 2.0},  // face exactly 2 away: the lengthened offset is longer than 2
        {{30, 0, 0}, 2.0},
        {{5, 0, 0}, 0.0},  // inside, but a radius of zero never overlaps
        {{5, 0, 0}, -1.0},
        {{std::numeric_limits<double>::infinity(), 0, 0}, 2.0},  // offset not a number
    };
    for (const Case& c : cases) {
        fk_Vector out(9, 9, 9);
        EXPECT_FALSE(box.pushOutSphere(c.centre, c.radius, &out));
        EXPECT_EQ(out.dist2(), 0.0);
    }
}

TEST_F(WallBoxTest, CentreInsideOrBarelyOutsideGivesAWeakPush) {
    fk_Vector out(9, 9, 9);
    // Inside: overlapping, but with no direction to push in.
    EXPECT_TRUE(box.pushOutSphere({5, 0, 0}, 2.0, &out));
    EXPECT_EQ(out.dist2(), 0.0);

    // Half a micron outside: the offset cannot be normalised, so the push stays tiny.
    ASSERT_TRUE(box.pushOutSphere({12.5 + 0.5e-6, 0, 0}, 2.0, &out));
    EXPECT_LT(out.dist(), 2e-6);
    EXPECT_LT(out.x, 0.0);
}

TEST_F(WallBoxTest, FollowsItsModelAfterAttach) {
    // The demo's second wall: turned a quarter about the vertical, then moved.
    wall.glRotateWithVec(0, 0, 0, fk_Y, 1.5707963267948966);
    wall.glTranslate(12.5, 0, 2.5);  // now x 10..15, z -10..15
    EXPECT_TRUE(box.offsetTo({12.5, 0, 12.5}).isZero());
    EXPECT_FALSE(box.offsetTo({7.5, 0, 7.5}).isZero());
    expectNear(box.offsetTo({12.5, 0, 20}), {0, 0, -5.000000004}, 1e-9);
    expectNear(box.offsetTo({5, 0, 0}), {5.00000002, 0, 0}, 1e-9);
}

TEST(OrientedBoxTest, WithoutAModelEveryPointIsInside) {
    OrientedBox box;
    box.setSize(1, 1, 1);
    EXPECT_EQ(box.offsetTo({100, 0, 0}).dist2(), 0.0);
    fk_Vector out(1, 1, 1);
    EXPECT_TRUE(box.pushOutSphere({100, 0, 0}, 1.0, &out));
    EXPECT_EQ(out.dist2(), 0.0);
}

TEST(OrientedBoxTest, TooThinAxisLeavesTheBoxUnboundedAlongIt) {
    fk_Model model;
    OrientedBox box;
    box.attach(&model);
    box.setSize(2, 1.5e-8, 2);  // half extent 0.75e-8 on y
    EXPECT_EQ(box.offsetTo({0.5, 1000, 0.5}).dist2(), 0.0);
    expectNear(box.offsetTo({0.5, 1000, 3}), {0, 0, -2.00000002}, 1e-12);
}

// The bounds a planner asks offsetTo within: every point the kit's zero test counts as in the
// box lies in them, for boxes turned about any axis, thin ones and a detached one alike.
TEST(OrientedBoxTest, BoundsHoldEveryPointCountedInside) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    fk_Model model;
    OrientedBox box;
    const struct {
        fk_Vector size;
        double turnY, turnX;
    } boxes[] = {{{25, 5, 5}, 0, 0},      {{25, 5, 5}, 1.5707963267948966, 0},
                 {{9, 5, 3}, 0.7, 0},     {{12, 5, 1}, -2.1, 0.4},
                 {{1e-9, 5, 40}, 0.5, 0}, {{7, 3, 7}, 0, 1.2}};
    for (const auto& b : boxes) {
        model = fk_Model();
        model.glRotateWithVec(0, 0, 0, fk_Y, b.turnY);
        model.glRotateWithVec(0, 0, 0, fk_X, b.turnX);
        model.glMoveTo(3, 0.5, -2);
        box.setSize(b.size.x, b.size.y, b.size.z);
        box.attach(&model);
        fk_Vector centre, half;
        const bool bounded = box.worldBounds(&centre, &half);
        EXPECT_EQ(bounded, b.size.x > 1e-8);
        int inside = 0;
        for (int k = 0; k < 20000; ++k) {
            const fk_Vector p(3 + 20 * unit(random), 0.5 + 6 * unit(random),
                              -2 + 20 * unit(random));
            // Most points near a face: just within or beyond the zero test's 1e-6.
            const fk_Vector offset = box.offsetTo(p);
            const fk_Vector q = p + (1.0 + 2e-6 * unit(random) / (offset.dist() + 1e-300)) * offset;
            for (const fk_Vector& point : {p, q}) {
                if (!box.offsetTo(point).isZero()) continue;
                ++inside;
                if (bounded) {
                    EXPECT_LE(std::fabs(point.x - centre.x), half.x + 1e-6) << k;
                    EXPECT_LE(std::fabs(point.z - centre.z), half.z + 1e-6) << k;
                }
                double low, high;
                ASSERT_TRUE(box.spanAlongZ(point.x, point.y, 1e-6, &low, &high)) << k;
                EXPECT_LE(low, point.z) << k;
                EXPECT_GE(high, point.z) << k;
            }
        }
        EXPECT_GT(inside, 1000);
    }
    double low, high;
    EXPECT_FALSE(box.spanAlongZ(1e3, 0.5, 1e-6, &low, &high));  // far beyond the last box
    // Without a model every point is inside: no bounds, the whole line.
    box.attach(nullptr);
    fk_Vector centre, half;
    EXPECT_FALSE(box.worldBounds(&centre, &half));
    ASSERT_TRUE(box.spanAlongZ(1e3, 0.5, 1e-6, &low, &high));
    EXPECT_EQ(low, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(high, std::numeric_limits<double>::infinity());
}

}  // namespace
