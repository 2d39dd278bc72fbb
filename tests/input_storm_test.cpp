// A storm of random mouse, Shift, wheel and Enter input through the real frame update and
// camera controller, headless: after every pass the camera must still be a sound placement.
// A failure prints the seed; STORM_SEED=<n> replays that script.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#include "kit/fk_Material.h"
#include "motion/FrameUpdate.h"
#include "planning/DistanceMap.h"
#include "tests/DemoPassFixture.h"
#include "tests/ScriptedInput.h"

namespace {

constexpr double kTol = 1e-9;
constexpr int kPasses = 50000;
constexpr int kHomingEvery = 50;  // passes
constexpr uint32_t kDefaultSeed = 20240611u;

uint32_t stormSeed() {
    const char* text = std::getenv("STORM_SEED");
    return text != nullptr ? static_cast<uint32_t>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

// The script draws plain integers from the engine (not the library's distributions), so a
// seed replays the same script with any standard library.
class Script {
  public:
    explicit Script(uint32_t seed) : engine_(seed) {}
    // A whole number in [lo, hi].
    int between(int lo, int hi) { return lo + static_cast<int>(engine_() % uint32_t(hi - lo + 1)); }
    // True with the given chance in a thousand.
    bool chance(int perMille) { return between(0, 999) < perMille; }

  private:
    std::mt19937 engine_;
};

std::string describe(const char* what, const fk_Vector& v) {
    std::ostringstream out;
    out.precision(17);
    out << what << " (" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

bool finite(const fk_Vector& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A sound camera: finite, a unit direction and a unit up vector at right angles, the look-at
// point on the view axis, and never nearer to it than the zoom drag's limit of 1.
::testing::AssertionResult soundCamera(const fk_Model& camera, const fk_Vector& lookAt) {
    const fk_Vector p = camera.getPosition(), d = camera.getVec(), u = camera.getUpvec();
    auto fail = [&](const char* why) {
        return ::testing::AssertionFailure()
               << why << ": " << describe("position", p) << ", " << describe("direction", d) << ", "
               << describe("up", u) << ", " << describe("look-at", lookAt);
    };
    if (!finite(p) || !finite(d) || !finite(u) || !finite(lookAt)) return fail("not finite");
    if (std::fabs(d.dist() - 1.0) > kTol) return fail("direction is not unit length");
    if (std::fabs(u.dist() - 1.0) > kTol) return fail("up is not unit length");
    if (std::fabs(d * u) > kTol) return fail("direction and up are not perpendicular");
    const fk_Vector toLookAt = lookAt - p;
    const double distance = toLookAt.dist();
    if (distance < 1.0 - kTol) return fail("nearer to the look-at point than the zoom limit");
    // Off-axis distance, relative to the distance so that a far camera gets the same slack.
    if ((toLookAt ^ d).dist() > 1e-9 * std::fmax(1.0, distance)) {
        return fail("the look-at point left the view axis");
    }
    return ::testing::AssertionSuccess();
}

using InputStormTest = DemoPassFixture;

TEST_F(InputStormTest, CameraStaysSoundThroughEveryCombinationOfInput) {
    const uint32_t seed = stormSeed();
    std::cout << "input storm seed: " << seed << " (STORM_SEED=" << seed << " replays it)\n";
    Script script(seed);

    std::array<bool, 3> held{};
    bool shiftL = false, shiftR = false, enter = false;
    // Passes seen with each combination of held buttons (bit 0 left, 1 middle, 2 right),
    // with and without Shift, while the pointer moved; and wheel passes per held combination.
    std::array<std::array<int, 2>, 8> dragged{};
    std::array<int, 8> wheeled{};
    int modeChanges = 0;

    for (int pass = 0; pass < kPasses; ++pass) {
        // Buttons and keys change now and then, so gestures last some passes.
        for (int b = 0; b < 3; ++b) {
            if (script.chance(60)) held[b] = !held[b];
            held[b] ? input.press(fk_MouseButton(b)) : input.release(fk_MouseButton(b));
        }
        if (script.chance(30)) shiftL = !shiftL;
        if (script.chance(30)) shiftR = !shiftR;
        if (script.chance(15)) enter = !enter;
        shiftL ? input.pressKey(FK_SHIFT_L) : input.releaseKey(FK_SHIFT_L);
        shiftR ? input.pressKey(FK_SHIFT_R) : input.releaseKey(FK_SHIFT_R);
        enter ? input.pressKey(FK_ENTER) : input.releaseKey(FK_ENTER);

        // Mostly short drags, some wild ones far outside the window, some jumps.
        bool moved = true;
        const int kind = script.between(0, 99);
        if (kind < 60) {
            input.moveBy(script.between(-15, 15), script.between(-15, 15));
        } else if (kind < 62) {
            input.moveBy(script.between(-3000, 3000), script.between(-3000, 3000));
        } else if (kind < 64) {
            input.moveTo(script.between(-2000, 3000), script.between(-2000, 3000));
        } else {
            moved = false;
        }
        bool wheel = script.chance(100);
        if (wheel)
            input.scrollWheel(script.chance(500) ? script.between(-30, 30) : script.between(-3, 3));
        if (pass % kHomingEvery == 0) {
            // The wild drags carry the camera far off; a wheel burst toward the look-at point
            // brings it back to the near range, where the zoom limits are put to the test.
            const fk_Vector toLookAt = trackball.getLookAt() - camera.getPosition();
            const double notches = std::floor((toLookAt.dist() - 5.0) / 5.0);
            const double forward = (toLookAt * camera.getVec()) >= 0.0 ? -1.0 : 1.0;
            input.scrollWheel(static_cast<int>(std::fmin(notches, 1e6) * forward));
            wheel = true;
        }

        const MotionMode modeBefore = update.mode();
        update.run();
        modeChanges += update.mode() != modeBefore;

        const int combination = held[0] | held[1] << 1 | held[2] << 2;
        if (moved) ++dragged[combination][shiftL || shiftR];
        if (wheel) ++wheeled[combination];

        ASSERT_TRUE(soundCamera(camera, trackball.getLookAt()))
            << "after pass " << pass << " of the storm with seed " << seed;
        const fk_Vector ball = world.startBall.getPosition();
        ASSERT_TRUE(finite(ball)) << describe("ball", ball) << " after pass " << pass;
        ASSERT_GE(update.mode(), MotionMode::kRest);
        ASSERT_LE(update.mode(), MotionMode::kDescendMap);
    }

    // The script reached every button combination, with and without Shift, and the wheel
    // under each, so the storm covers what it claims to.
    for (int c = 0; c < 8; ++c) {
        EXPECT_GT(dragged[c][0], 100) << "button combination " << c << " without Shift";
        EXPECT_GT(dragged[c][1], 100) << "button combination " << c << " with Shift";
        EXPECT_GT(wheeled[c], 100) << "wheel under button combination " << c;
    }
    EXPECT_GT(modeChanges, 100);
}

}  // namespace
