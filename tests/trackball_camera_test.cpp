#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"
#include "tests/ScriptedInput.h"
#include "viewer/TrackballCamera.h"

namespace {

constexpr double kTol = 1e-9;

struct Pose {
    fk_Vector position, direction, up;
};

::testing::AssertionResult near(const fk_Vector& actual, const fk_Vector& expected,
                                double tol = kTol) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Bitwise-identical placement: "exactly where it is", not merely within a tolerance.
void expectSamePose(const Pose& actual, const Pose& expected) {
    EXPECT_EQ(actual.position.x, expected.position.x);
    EXPECT_EQ(actual.position.y, expected.position.y);
    EXPECT_EQ(actual.position.z, expected.position.z);
    EXPECT_EQ(actual.direction.x, expected.direction.x);
    EXPECT_EQ(actual.direction.y, expected.direction.y);
    EXPECT_EQ(actual.direction.z, expected.direction.z);
    EXPECT_EQ(actual.up.x, expected.up.x);
    EXPECT_EQ(actual.up.y, expected.up.y);
    EXPECT_EQ(actual.up.z, expected.up.z);
}

fk_Vector unit(const fk_Vector& v) {
    fk_Vector u = v;
    u.normalize();
    return u;
}

// Right-handed turn about the world y axis, written out independently of the kit.
fk_Vector turnY(const fk_Vector& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

class TrackballCameraTest : public ::testing::Test {
  protected:
    TrackballCameraTest() { placeAsProgram(); }

    // As the program places it: above the origin, looking down, up vector toward -z.
    void placeAsProgram(double height = 60.0) {
        camera.glMoveTo(0.0, height, 0.0);
        camera.glFocus(0.0, 0.0, 0.0);
        camera.glUpvec(0.0, 0.0, -1.0);
    }
    // Level with the origin on the +z side, looking at it, up vector +y.
    void placeAtSide() {
        camera.glMoveTo(0.0, 0.0, 10.0);
        camera.glFocus(0.0, 0.0, 0.0);
        camera.glUpvec(0.0, 1.0, 0.0);
    }

    // One updating pass of the frame loop.
    void pass() {
        trackball.updatePan();
        trackball.updateZoom();
        trackball.updateRotation();
    }

    Pose pose() const { return {camera.getPosition(), camera.getVec(), camera.getUpvec()}; }

    // A whole middle-button drag by (dx, dy) pixels, released at the end.
    void panBy(int dx, int dy) {
        input.press(fk_MOUSE2);
        pass();
        input.moveBy(dx, dy);
        pass();
        input.release(fk_MOUSE2);
        pass();
    }

    // The camera looks along its axis at lookAt (or, after a step through it, away from it).
    void expectFacing(const fk_Vector& lookAt) {
        EXPECT_TRUE(near(camera.getVec(), unit(lookAt - camera.getPosition())));
    }

    ScriptedInput input;
    fk_Model camera;
    TrackballCamera trackball{input, camera};
};

TEST_F(TrackballCameraTest, InputWithoutAGestureLeavesTheCameraExactlyWhereItIs) {
    struct Case {
        const char* name;
        bool left;
        bool shift;
        int dx, dy;  // pointer motion per pass
        int wheel;   // notches per pass
    };
    const Case cases[] = {
        {"no input at all", false, false, 0, 0, 0},
        {"pointer moving with no button", false, false, 7, -3, 0},
        {"left drag alone", true, false, 7, -3, 0},
        {"Shift with a left drag", true, true, 7, -3, 0},
        {"wheel steps that would reach lookAt", false, false, 0, 0, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeAsProgram();
        const Pose before = pose();
        if (c.left) input.press(fk_MOUSE1);
        if (c.shift) input.pressKey(FK_SHIFT_L);
        for (int i = 0; i < 20; ++i) {
            input.moveBy(c.dx, c.dy);
            if (c.wheel != 0) input.scrollWheel(c.wheel);
            pass();
        }
        expectSamePose(pose(), before);
        EXPECT_TRUE(near(trackball.getLookAt(), fk_Vector(0.0, 0.0, 0.0), 0.0));
        input.releaseAll();
        input.releaseKey(FK_SHIFT_L);
        pass();
    }
}

TEST_F(TrackballCameraTest, FirstUpdateOfAGestureMakesNoMotionTheNextOneDoes) {
    struct Case {
        const char* name;
        std::vector<fk_MouseButton> buttons;
        bool shift;
    };
    const Case cases[] = {
        {"rotation", {fk_MOUSE3}, false},
        {"pan", {fk_MOUSE2}, false},
        {"zoom chord", {fk_MOUSE1, fk_MOUSE3}, false},
        {"Shift zoom", {fk_MOUSE3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeAsProgram();
        // An earlier rotation leaves a stale previous position far from where the pointer
        // will be when this gesture starts.
        input.moveTo(0, 0);
        input.press(fk_MOUSE3);
        pass();
        input.moveTo(10, 10);
        pass();
        input.release(fk_MOUSE3);
        pass();
        input.moveTo(300, 200);
        pass();

        const Pose before = pose();
        for (fk_MouseButton b : c.buttons) input.press(b);
        if (c.shift) input.pressKey(FK_SHIFT_R);
        input.moveTo(320, 180);
        pass();
        expectSamePose(pose(), before);

        input.moveBy(20, -10);  // right and up: no direction in which a zoom cancels out
        pass();
        const Pose after = pose();
        EXPECT_FALSE(after.position == before.position && after.up == before.up);

        input.releaseAll();
        input.releaseKey(FK_SHIFT_R);
        pass();
    }
}

TEST_F(TrackballCameraTest, RightDragTurnsTwoHundredPixelsPerRadian) {
    const double s = std::sin(0.5), c = std::cos(0.5);
    struct Case {
        const char* name;
        bool side;
        int dx, dy;
        fk_Vector position, up;
    };
    const Case cases[] = {
        // A drag to the right is a yaw of -0.5: clockwise seen from above.
        {"right, camera above: only the up vector turns", false, 100, 0, {0, 60, 0}, {s, 0, -c}},
        {"right, camera at the side swings", true, 100, 0, {-10 * s, 0, 10 * c}, {0, 1, 0}},
        {"left, camera at the side swings back", true, -100, 0, {10 * s, 0, 10 * c}, {0, 1, 0}},
        // A drag downward moves the camera toward its up direction.
        {"down, camera above moves toward -z", false, 0, 100, {0, 60 * c, -60 * s}, {0, -s, -c}},
        {"down, camera at the side rises", true, 0, 100, {0, 10 * s, 10 * c}, {0, c, -s}},
        {"up, camera at the side sinks", true, 0, -100, {0, -10 * s, 10 * c}, {0, c, s}},
        // The pitch axis is the camera's right after the yaw (here (c, 0, s), not +x).
        {"diagonal, camera above",
         false,
         100,
         100,
         {60 * s * s, 60 * c, -60 * s * c},
         {s * c, -s, -c * c}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.side) {
            placeAtSide();
        } else {
            placeAsProgram();
        }
        input.moveTo(200, 200);
        input.press(fk_MOUSE3);
        pass();
        input.moveBy(k.dx, k.dy);
        pass();
        EXPECT_TRUE(near(camera.getPosition(), k.position));
        EXPECT_TRUE(near(camera.getUpvec(), k.up));
        expectFacing({0, 0, 0});
        input.release(fk_MOUSE3);
        pass();
    }
}

TEST_F(TrackballCameraTest, CameraPassesOverTheTopWithItsUpVectorTurning) {
    placeAtSide();
    input.moveTo(200, 0);
    input.press(fk_MOUSE3);
    pass();
    // Eight drags of 50 px downward: 2 radians in all, past the top at pi/2.
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE(k);
        input.moveBy(0, 50);
        pass();
        const double t = 0.25 * k;
        EXPECT_TRUE(near(camera.getPosition(), {0, 10 * std::sin(t), 10 * std::cos(t)}));
        EXPECT_TRUE(near(camera.getUpvec(), {0, std::cos(t), -std::sin(t)}));
        expectFacing({0, 0, 0});
    }
    EXPECT_LT(camera.getPosition().z, 0.0);  // over to the far side
    EXPECT_LT(camera.getUpvec().y, 0.0);     // now upside down
}

TEST_F(TrackballCameraTest, ReleasingTheRightButtonStopsTheTurnInThatUpdate) {
    placeAtSide();
    input.moveTo(100, 100);
    input.press(fk_MOUSE3);
    pass();
    input.moveBy(40, 0);
    pass();
    const Pose turned = pose();
    EXPECT_TRUE(near(turned.position, {-10 * std::sin(0.2), 0, 10 * std::cos(0.2)}));

    // The release arrives together with more motion: that motion must not turn the camera.
    input.release(fk_MOUSE3);
    input.moveBy(40, 0);
    pass();
    expectSamePose(pose(), turned);
    for (int i = 0; i < 5; ++i) {
        input.moveBy(13, 7);
        pass();
    }
    expectSamePose(pose(), turned);
}

TEST_F(TrackballCameraTest, WheelStepsFiveUnitsAndNeverNearerThanFive) {
    struct Case {
        const char* name;
        double startHeight;
        int notches;
        double endHeight;
    };
    const Case cases[] = {
        {"a notch toward the user moves back", 60, 1, 65},
        {"a notch away from the user moves forward", 60, -1, 55},
        {"several notches in one event", 60, -3, 45},
        {"a step ending at 5 stands", 10, -1, 5},
        {"a step ending at 0 is taken back", 5, -1, 5},
        {"a step ending nearer than 5 is taken back", 8, -1, 8},
        // Only the distance after the move counts: 5 beyond lookAt stands.
        {"a step through lookAt to 5 beyond stands", 60, -13, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeAsProgram(c.startHeight);
        input.scrollWheel(c.notches);
        pass();
        EXPECT_TRUE(near(camera.getPosition(), {0, c.endHeight, 0}));
        // The camera keeps looking down, so below lookAt it faces away from it.
        EXPECT_TRUE(near(camera.getVec(), {0, -1, 0}));
        EXPECT_TRUE(near(camera.getUpvec(), {0, 0, -1}));
    }
}

TEST_F(TrackballCameraTest, WheelFromTenReachesFiveAndRefusesTheNextNotch) {
    input.scrollWheel(-10);
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {0, 10, 0}));
    input.scrollWheel(-1);
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {0, 5, 0}));
    const Pose atFive = pose();
    input.scrollWheel(-1);
    pass();
    expectSamePose(pose(), atFive);
    // The wheel value is used once: later passes without a wheel event do not move.
    input.scrollWheel(1);
    pass();
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {0, 10, 0}));
}

TEST_F(TrackballCameraTest, ZoomDragMovesAlongTheViewAxisAndNeverNearerThanOne) {
    struct Case {
        const char* name;
        int notches;  // wheel event in the same update as the drag step
        int dx, dy;
        double endHeight;
    };
    const Case cases[] = {
        {"up moves forward", 0, 0, -50, 5},
        {"down moves back", 0, 0, 50, 15},
        {"right moves forward", 0, 50, 0, 5},
        {"left moves back", 0, -50, 0, 15},
        {"right and down cancel", 0, 30, 30, 10},
        {"ending at 1.0 stands", 0, 0, -90, 1},
        {"ending nearer than 1.0 is taken back", 0, 0, -95, 10},
        {"wheel and drag ending at 1.0 stand", -1, 0, -40, 1},
        {"taken back together with the wheel step", -1, 0, -45, 10},
        // Only the distance after the move counts: a step through lookAt can stand.
        {"through lookAt to 1.0 beyond stands", 0, 0, -110, -1},
        {"far through lookAt stands", 0, 0, -150, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeAsProgram(10.0);
        input.moveTo(200, 200);
        input.press(fk_MOUSE1);
        input.press(fk_MOUSE3);
        pass();
        input.scrollWheel(c.notches);
        input.moveBy(c.dx, c.dy);
        pass();
        EXPECT_TRUE(near(camera.getPosition(), {0, c.endHeight, 0}));
        // The chord never turns the camera.
        EXPECT_TRUE(near(camera.getVec(), {0, -1, 0}));
        EXPECT_TRUE(near(camera.getUpvec(), {0, 0, -1}));
        if (c.endHeight < 0) {
            EXPECT_LT((trackball.getLookAt() - camera.getPosition()) * camera.getVec(), 0.0);
        }
        input.releaseAll();
        pass();
    }
}

TEST_F(TrackballCameraTest, ChordZoomsOnlyAndLettingGoOfLeftRotatesWithoutAJump) {
    input.moveTo(200, 200);
    input.press(fk_MOUSE3);
    pass();
    // Adding the left button starts the zoom; the motion up to now is dropped.
    input.press(fk_MOUSE1);
    input.moveTo(220, 200);
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {0, 60, 0}));
    EXPECT_TRUE(near(camera.getUpvec(), {0, 0, -1}));

    input.moveTo(270, 200);
    pass();
    input.moveTo(270, 150);
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {0, 50, 0}));
    EXPECT_TRUE(near(camera.getVec(), {0, -1, 0}));
    EXPECT_TRUE(near(camera.getUpvec(), {0, 0, -1}));

    // Rotation resumes from the last zoom step's pointer: 10 px, not the whole drag.
    input.release(fk_MOUSE1);
    input.moveTo(280, 150);
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {0, 50, 0}));
    EXPECT_TRUE(near(camera.getUpvec(), turnY({0, 0, -1}, -0.05)));
}

TEST_F(TrackballCameraTest, EitherShiftWithTheRightButtonZoomsAsTheChordDoes) {
    struct Case {
        const char* name;
        bool left;
        bool shiftL, shiftR;
    };
    const Case cases[] = {
        {"left and right", true, false, false},
        {"left Shift and right", false, true, false},
        {"right Shift and right", false, false, true},
        {"both Shift keys and right", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeAsProgram();
        input.moveTo(200, 200);
        if (c.left) input.press(fk_MOUSE1);
        if (c.shiftL) input.pressKey(FK_SHIFT_L);
        if (c.shiftR) input.pressKey(FK_SHIFT_R);
        input.press(fk_MOUSE3);
        pass();
        const int steps[][2] = {{0, -50}, {30, 0}, {-10, 40}};  // 5 + 3 forward, 1 + 4 back
        for (const auto& s : steps) {
            input.moveBy(s[0], s[1]);
            pass();
        }
        EXPECT_TRUE(near(camera.getPosition(), {0, 57, 0}));
        EXPECT_TRUE(near(camera.getVec(), {0, -1, 0}));
        EXPECT_TRUE(near(camera.getUpvec(), {0, 0, -1}));
        input.releaseAll();
        input.releaseKey(FK_SHIFT_L);
        input.releaseKey(FK_SHIFT_R);
        pass();
    }
}

TEST_F(TrackballCameraTest, MiddleDragPansTheCameraAndLookAtAndTakesTheMotionFromTheOthers) {
    struct Case {
        const char* name;
        std::vector<fk_MouseButton> buttons;
        bool shift;
    };
    const Case cases[] = {
        {"middle", {fk_MOUSE2}, false},
        {"middle and right", {fk_MOUSE2, fk_MOUSE3}, false},
        {"middle, left and right", {fk_MOUSE1, fk_MOUSE2, fk_MOUSE3}, false},
        {"middle, right and Shift", {fk_MOUSE2, fk_MOUSE3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        placeAsProgram();
        TrackballCamera fresh(input, camera);  // each case pans from lookAt at the origin
        input.moveTo(100, 100);
        for (fk_MouseButton b : c.buttons) input.press(b);
        if (c.shift) input.pressKey(FK_SHIFT_L);
        auto step = [&] {
            fresh.updatePan();
            fresh.updateZoom();
            fresh.updateRotation();
        };
        step();
        // Right 30 and up 20: the camera moves to its left (-x) and against its up (+z).
        input.moveTo(130, 80);
        step();
        EXPECT_TRUE(near(camera.getPosition(), {-3, 60, 2}));
        EXPECT_TRUE(near(fresh.getLookAt(), {-3, 0, 2}));
        input.moveBy(10, 10);
        step();
        EXPECT_TRUE(near(camera.getPosition(), {-4, 60, 1}));
        EXPECT_TRUE(near(fresh.getLookAt(), {-4, 0, 1}));
        EXPECT_TRUE(near(camera.getVec(), {0, -1, 0}));
        EXPECT_TRUE(near(camera.getUpvec(), {0, 0, -1}));
        input.releaseAll();
        input.releaseKey(FK_SHIFT_L);
    }
}

TEST_F(TrackballCameraTest, AfterAPanRotationTurnsAboutTheMovedLookAt) {
    panBy(300, 0);
    const fk_Vector lookAt(-30, 0, 0);
    ASSERT_TRUE(near(trackball.getLookAt(), lookAt));
    ASSERT_TRUE(near(camera.getPosition(), {-30, 60, 0}));

    input.press(fk_MOUSE3);
    pass();
    input.moveBy(0, 100);  // pitch -0.5 about the camera's right, +x
    pass();
    const fk_Vector pitched(0, 60 * std::cos(0.5), -60 * std::sin(0.5));
    EXPECT_TRUE(near(camera.getPosition(), lookAt + pitched));
    expectFacing(lookAt);
    input.moveBy(100, 0);  // yaw -0.5 about the vertical through lookAt
    pass();
    EXPECT_TRUE(near(camera.getPosition(), lookAt + turnY(pitched, -0.5)));
    expectFacing(lookAt);
}

TEST_F(TrackballCameraTest, AfterAPanTheZoomLimitsMeasureFromTheMovedLookAt) {
    panBy(300, 0);
    const fk_Vector lookAt(-30, 0, 0);
    const auto distance = [&] { return (lookAt - camera.getPosition()).dist(); };

    // 30 units from the origin, the refused steps would all stand if measured from there.
    input.scrollWheel(-11);
    pass();
    EXPECT_NEAR(distance(), 5.0, kTol);
    input.scrollWheel(-1);
    pass();
    EXPECT_NEAR(distance(), 5.0, kTol);

    input.press(fk_MOUSE1);
    input.press(fk_MOUSE3);
    pass();
    input.moveBy(0, -45);
    pass();
    EXPECT_NEAR(distance(), 5.0, kTol);
    input.moveBy(0, -40);
    pass();
    EXPECT_NEAR(distance(), 1.0, kTol);
    expectFacing(lookAt);
}

TEST_F(TrackballCameraTest, DragsContinueWithThePointerOutsideTheDrawingArea) {
    placeAtSide();
    input.moveTo(500, 200);
    input.press(fk_MOUSE3);
    pass();
    input.setPointerInside(false);
    input.moveTo(600, 200);  // beyond the right edge of a 512-pixel view
    pass();
    EXPECT_TRUE(near(camera.getPosition(), {-10 * std::sin(0.5), 0, 10 * std::cos(0.5)}));
}

}  // namespace
