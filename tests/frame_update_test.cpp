// One updating pass of the frame loop, headless: the light's turn, the Enter edge and the
// motion modes, driven by scripted key states.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/DemoPassFixture.h"
#include "tests/ScriptedInput.h"

namespace {

class FrameUpdateTest : public DemoPassFixture {
  protected:
    // Runs one pass with Enter held down or not.
    void pass(bool enter) {
        if (enter) {
            input.pressKey(FK_ENTER);
        } else {
            input.releaseKey(FK_ENTER);
        }
        update.run();
    }
    fk_Vector ball() const { return world.startBall.getPosition(); }
};

TEST_F(FrameUpdateTest, EnterHeldDownStepsTheModeOnce) {
    for (int i = 0; i < 30; ++i) pass(true);
    EXPECT_EQ(update.mode(), MotionMode::kSeekGoal);
    pass(false);
    pass(true);
    EXPECT_EQ(update.mode(), MotionMode::kDescendMap);
}

// The window reads the keyboard afresh on every query, so Enter can go down between two queries
// of the same pass. This input lets it go down right after the next Enter query has answered.
class EnterDownAfterNextQuery : public ScriptedInput {
  public:
    void arm() { armed_ = true; }
    bool getSpecialKeyStatus(fk_SpecialKey key, bool insideOnly) override {
        const bool down = ScriptedInput::getSpecialKeyStatus(key, insideOnly);
        if (key == FK_ENTER && armed_) {
            armed_ = false;
            pressKey(FK_ENTER);
        }
        return down;
    }

  private:
    bool armed_ = false;
};

TEST_F(FrameUpdateTest, PressArrivingDuringAPassStepsTheModeInTheNext) {
    EnterDownAfterNextQuery keys;
    FrameUpdate keyed{light, trackball, world, map.view(), keys};
    keys.arm();
    keyed.run();  // Enter goes down after this pass has read it up
    EXPECT_EQ(keyed.mode(), MotionMode::kRest);
    keyed.run();  // the press is seen now, and not lost
    EXPECT_EQ(keyed.mode(), MotionMode::kSeekGoal);
    keyed.run();  // held: no further step
    EXPECT_EQ(keyed.mode(), MotionMode::kSeekGoal);
}

TEST_F(FrameUpdateTest, ModesCycleAndRestLeavesTheBallWhereItIs) {
    const fk_Vector start = ball();
    pass(false);
    EXPECT_EQ(update.mode(), MotionMode::kRest);
    EXPECT_TRUE(ball() == start);

    pass(true);  // a mode change takes effect in the next pass
    EXPECT_EQ(update.mode(), MotionMode::kSeekGoal);
    EXPECT_TRUE(ball() == start);
    for (int i = 0; i < 50; ++i) pass(false);
    EXPECT_NEAR((ball() - start).dist(), 5.0, 1e-9);  // 50 steps of 0.1 toward the goal

    pass(true);
    EXPECT_EQ(update.mode(), MotionMode::kDescendMap);
    pass(false);
    pass(true);
    EXPECT_EQ(update.mode(), MotionMode::kRest);
    const fk_Vector stopped = ball();
    for (int i = 0; i < 20; ++i) pass(false);
    EXPECT_TRUE(ball() == stopped);

    pass(true);
    EXPECT_EQ(update.mode(), MotionMode::kSeekGoal);
}

TEST_F(FrameUpdateTest, DescentFromTheStartEndsInTheGoalCell) {
    pass(true);
    pass(false);
    pass(true);
    ASSERT_EQ(update.mode(), MotionMode::kDescendMap);
    const fk_Vector afterSeek = ball();
    for (int i = 0; i < 600; ++i) pass(false);
    const fk_Vector p = ball();
    EXPECT_EQ(map.at(cellIndexOf(p.x), cellIndexOf(p.z)).distance, 0);
    EXPECT_GT((p - afterSeek).dist(), 10.0);
}

TEST_F(FrameUpdateTest, LightTurnsAboutTheVerticalEveryPass) {
    const fk_Vector before = light.getVec();
    for (int i = 0; i < 100; ++i) pass(false);
    const fk_Vector after = light.getVec();
    EXPECT_NEAR(after.y, before.y, 1e-12);
    const double turned =
        std::remainder(std::atan2(before.z, before.x) - std::atan2(after.z, after.x), 2 * M_PI);
    EXPECT_NEAR(turned, 1.0, 1e-9);  // counter-clockwise seen from +y
    EXPECT_TRUE(light.getPosition().isZero());
}

TEST_F(FrameUpdateTest, CameraFollowsTheMouseInTheSamePass) {
    input.press(fk_MOUSE3);
    input.moveTo(100, 100);
    pass(false);  // the drag starts
    input.moveBy(0, -100);
    pass(false);  // half a radian of pitch about the origin
    const fk_Vector p = camera.getPosition();
    EXPECT_NEAR(p.dist(), 60.0, 1e-9);
    EXPECT_NEAR(p.y, 60.0 * std::cos(0.5), 1e-9);
}

}  // namespace
