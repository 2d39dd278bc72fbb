#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TimerServices.h"
#include "viewer/FrameRateController.h"

namespace {

// A clock that stands still while read and moves only when slept on or advanced by the test
// (standing in for the loop's own work). Records the resolution requests.
class FakeTimer : public TimerServices {
  public:
    explicit FakeTimer(uint32_t start) : now(start) {}

    uint32_t timeGetTime() override { return now; }
    void Sleep(uint32_t milliseconds) override {
        // A controller that waits for a time the clock has already passed would poll for
        // 49 days; fail fast instead.
        if (++sleeps > 100000) throw std::runtime_error("waited for more than 100 s");
        now += milliseconds;
    }
    void timeBeginPeriod(uint32_t ms) override { calls.push_back(int(ms)); }
    void timeEndPeriod(uint32_t ms) override { calls.push_back(-int(ms)); }

    uint32_t now;
    int sleeps = 0;
    std::vector<int> calls;  // +ms for a request, -ms for a release
};

constexpr uint32_t kNearWrap = 0xFFFFFFFFu - 40u;  // the wrap falls inside the first steps

// Base times with room below the wrap and right before it. Near the wrap T(2) lies just below
// 2^32 and T(3) just above it, so the cases also run with schedule times that have wrapped
// while the clock has not (a plain unsigned comparison takes the pass for late), and with
// late starts after the clock has wrapped but their release time has not (a plain comparison
// waits for the clock to come round again, 49 days).
class PacingAt : public ::testing::TestWithParam<uint32_t> {};
INSTANTIATE_TEST_SUITE_P(Bases, PacingAt, ::testing::Values(5000u, kNearWrap));

TEST_P(PacingAt, FirstCallRunsAtOnceAndDraws) {
    FakeTimer timer(GetParam());
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    EXPECT_TRUE(pacer.shouldDraw());
    EXPECT_EQ(timer.sleeps, 0);
    EXPECT_EQ(timer.now, GetParam());
}

// Schedule offsets from the period start with the single-precision 60 Hz interval.
struct Step {
    uint32_t k;
    uint32_t offset;
};
constexpr Step kSchedule[] = {{1, 16}, {2, 33}, {3, 49}, {4, 66}, {5, 83}, {6, 99}, {60, 999}};

TEST_P(PacingAt, PassesAreReleasedOneTickAfterTheirScheduleTimes) {
    // With no work in the loop every pass waits and is released at T(k) + 1. The first
    // period is anchored at the first call with the count at 1, so its passes are due at
    // T(2)...T(60); the 60th pass closes it at +1000 and the next period runs T(1), T(2)...
    const uint32_t start = GetParam();
    FakeTimer timer(start);
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();

    std::vector<uint32_t> firstPeriod{0};  // release offsets, pass 1 at the anchor
    for (int pass = 2; pass <= 60; ++pass) {
        pacer.waitForNextFrame();
        EXPECT_TRUE(pacer.shouldDraw());
        firstPeriod.push_back(timer.now - start);
    }
    const uint32_t secondStart = start + 1000u;
    std::vector<uint32_t> secondPeriod;
    for (int pass = 1; pass <= 60; ++pass) {
        pacer.waitForNextFrame();
        EXPECT_TRUE(pacer.shouldDraw());
        secondPeriod.push_back(timer.now - secondStart);
    }

    for (const Step& s : kSchedule) {
        if (s.k >= 2) {
            EXPECT_EQ(firstPeriod[s.k - 1], s.offset + 1) << "first period, k=" << s.k;
        }
        EXPECT_EQ(secondPeriod[s.k - 1], s.offset + 1) << "second period, k=" << s.k;
    }
    EXPECT_EQ(timer.now, start + 2000u);  // 60 passes a period, one period a second
}

TEST_P(PacingAt, ACallThatFindsItsReleaseTimeSleepsOnceMore) {
    FakeTimer timer(GetParam());
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    timer.now = GetParam() + 33u;  // exactly T(2)
    pacer.waitForNextFrame();
    EXPECT_TRUE(pacer.shouldDraw());
    EXPECT_EQ(timer.sleeps, 1);
    EXPECT_EQ(timer.now, GetParam() + 34u);
}

// The second pass is due at T(2) = +33, the third at T(3) = +49: a pass that starts after
// +49 is more than a step late.
struct LateStart {
    uint32_t offset;
    bool drawnWithSkip;
};
constexpr LateStart kLateStarts[] = {{34, true},  {40, true},   {49, true},
                                     {50, false}, {120, false}, {998, false}};

TEST_P(PacingAt, LatePassesRunAtOnceAndSkipDrawingOnlyWhenAStepBehind) {
    for (const LateStart& late : kLateStarts) {
        for (bool skip : {true, false}) {
            SCOPED_TRACE(testing::Message() << "start +" << late.offset << " skip " << skip);
            FakeTimer timer(GetParam());
            FrameRateController pacer(60, skip, timer);
            pacer.waitForNextFrame();
            timer.now = GetParam() + late.offset;
            EXPECT_NO_THROW(pacer.waitForNextFrame());
            EXPECT_EQ(pacer.shouldDraw(), skip ? late.drawnWithSkip : true);
            EXPECT_EQ(timer.sleeps, 0);
            EXPECT_EQ(timer.now, GetParam() + late.offset);
        }
    }
}

TEST_P(PacingAt, ThePeriodClosesAtTheFirstPassASecondAfterItsStart) {
    // The loop stalls: the second pass starts 999 ms in (skipped, period still open), the
    // third at +1000 (skipped, and it closes the period, counting both). The next pass is due
    // at T(1) of a period anchored at +1000.
    const uint32_t start = GetParam();
    FakeTimer timer(start);
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    timer.now = start + 999u;
    pacer.waitForNextFrame();
    EXPECT_FALSE(pacer.shouldDraw());
    timer.now = start + 1000u;
    pacer.waitForNextFrame();
    EXPECT_FALSE(pacer.shouldDraw());
    EXPECT_EQ(timer.sleeps, 0);

    pacer.waitForNextFrame();
    EXPECT_TRUE(pacer.shouldDraw());
    EXPECT_EQ(timer.now, start + 1000u + 17u);
}

TEST(FrameRateController, HoldsTheOneMillisecondResolutionForItsLifetime) {
    FakeTimer timer(0);
    {
        FrameRateController pacer(60, true, timer);
        EXPECT_EQ(timer.calls, std::vector<int>{1});
        for (int i = 0; i < 100; ++i) pacer.waitForNextFrame();
        EXPECT_EQ(timer.calls, std::vector<int>{1});
    }
    EXPECT_EQ(timer.calls, (std::vector<int>{1, -1}));
}

// A steady loop whose passes take `work` ms, run for four periods with the clock's wrap
// placed at each interesting point of the schedule: before the first pass, inside the first
// period, exactly on a release time (T(k) = 2^32 - 1, which no plain unsigned reading ever
// exceeds), and right at a period close.
struct WrapCase {
    const char* name;
    uint32_t start;
    uint32_t work;
};
// T(20) - start = 333, so this start puts the 20th release time on 0xFFFFFFFF.
const WrapCase kWrapCases[] = {
    {"WrapJustAhead", 0xFFFFFFFFu, 0},
    {"WrapMidPeriod", 0xFFFFFFFFu - 500u, 0},
    {"WrapOnAReleaseTime", 0xFFFFFFFFu - 333u, 0},
    {"WrapAtAPeriodClose", 0xFFFFFFFFu - 999u, 0},
    {"WrapWithBusyPasses", 0xFFFFFFFFu - 500u, 9},
    {"NoWrapWithBusyPasses", 100000u, 9},
};

class SteadyLoop : public ::testing::TestWithParam<WrapCase> {};
INSTANTIATE_TEST_SUITE_P(ClockWrap, SteadyLoop, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SteadyLoop, KeepsItsPaceAcrossTheClockWrap) {
    const WrapCase& c = GetParam();
    FakeTimer timer(c.start);
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    pacer.waitForNextFrame();  // due at T(2): the count starts at 1 in the first period
    ASSERT_TRUE(pacer.shouldDraw());
    ASSERT_EQ(uint32_t(timer.now - c.start), 34u);

    uint32_t previous = timer.now;
    for (int pass = 3; pass <= 4 * 60; ++pass) {
        timer.now += c.work;
        ASSERT_NO_THROW(pacer.waitForNextFrame()) << "pass " << pass;
        ASSERT_TRUE(pacer.shouldDraw()) << "pass " << pass << " skipped";
        const uint32_t gap = timer.now - previous;
        ASSERT_TRUE(gap == 16u || gap == 17u) << "pass " << pass << " came " << gap << " ms after";
        previous = timer.now;
    }
    // Every period of 60 passes lasts exactly one second, wrap or not.
    EXPECT_EQ(uint32_t(timer.now - c.start), 4000u);
}

}  // namespace
