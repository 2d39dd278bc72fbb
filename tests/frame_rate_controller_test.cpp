#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "loop/FrameRateController.h"
#include "platform/TimerServices.h"

namespace {

// How the fake timer services wait: only with Sleep(1), like a platform without a precise
// deadline sleep, or with a deadline sleep as well.
enum class Waits { Polling, Deadline };

// A clock that stands still while read and moves only when slept on or advanced by the test
// (standing in for the loop's own work). Records the resolution requests, the sleeps and the
// ticks asked of the deadline sleep. `earlyWake` makes the deadline sleep come back that
// many ticks before the tick it was asked for.
class FakeTimer : public TimerServices {
  public:
    explicit FakeTimer(uint32_t start, Waits waits = Waits::Polling, uint32_t earlyWake = 0)
        : now(start), waits_(waits), earlyWake_(earlyWake) {}

    uint32_t timeGetTime() override { return now; }
    void Sleep(uint32_t milliseconds) override {
        countWakeUp();
        ++polls;
        now += milliseconds;
    }
    bool sleepUntil(uint32_t tick) override {
        if (waits_ == Waits::Polling) return false;
        countWakeUp();
        deadlines.push_back(tick);
        const uint32_t wake = tick - earlyWake_;
        if (int32_t(wake - now) > 0) now = wake;
        return true;
    }
    void timeBeginPeriod(uint32_t ms) override { calls.push_back(int(ms)); }
    void timeEndPeriod(uint32_t ms) override { calls.push_back(-int(ms)); }

    uint32_t now;
    int sleeps = 0;  // every wake-up, from either kind of sleep
    int polls = 0;   // of them, the Sleep(1) calls
    std::vector<uint32_t> deadlines;
    std::vector<int> calls;  // +ms for a request, -ms for a release

  private:
    void countWakeUp() {
        // A controller that waits for a time the clock has already passed would poll for
        // 49 days; fail fast instead.
        if (++sleeps > 100000) throw std::runtime_error("waited for more than 100 s");
    }

    Waits waits_;
    uint32_t earlyWake_;
};

const char* waitsName(Waits w) {
    return w == Waits::Polling ? "Polling" : "DeadlineSleep";
}

constexpr uint32_t kNearWrap = 0xFFFFFFFFu - 40u;  // the wrap falls inside the first steps

// Base times with room below the wrap and right before it. Near the wrap T(2) lies just below
// 2^32 and T(3) just above it, so the cases also run with schedule times that have wrapped
// while the clock has not (a plain unsigned comparison takes the pass for late), and with
// late starts after the clock has wrapped but their release time has not (a plain comparison
// waits for the clock to come round again, 49 days). Every case runs on timer services with
// and without a deadline sleep: the schedule is the same on both.
class PacingAt : public ::testing::TestWithParam<std::tuple<uint32_t, Waits>> {
  protected:
    uint32_t base() const { return std::get<0>(GetParam()); }
    Waits waits() const { return std::get<1>(GetParam()); }
};
INSTANTIATE_TEST_SUITE_P(Bases, PacingAt,
                         ::testing::Combine(::testing::Values(5000u, kNearWrap),
                                            ::testing::Values(Waits::Polling, Waits::Deadline)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 5000u ? "Base"
                                                                                 : "NearWrap") +
                                    waitsName(std::get<1>(info.param));
                         });

TEST_P(PacingAt, FirstCallRunsAtOnceAndDraws) {
    FakeTimer timer(base(), waits());
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    EXPECT_TRUE(pacer.shouldDraw());
    EXPECT_EQ(timer.sleeps, 0);
    EXPECT_EQ(timer.now, base());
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
    const uint32_t start = base();
    FakeTimer timer(start, waits());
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
    FakeTimer timer(base(), waits());
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    timer.now = base() + 33u;  // exactly T(2)
    pacer.waitForNextFrame();
    EXPECT_TRUE(pacer.shouldDraw());
    EXPECT_EQ(timer.sleeps, 1);
    EXPECT_EQ(timer.now, base() + 34u);
}

// Where the timer services have a deadline sleep, a waiting pass wakes once, on the tick
// after its release time; asking for the release time itself would run the pass a tick early.
TEST(FrameRateControllerDeadlineSleep, EachWaitingPassWakesOnceOnItsReleaseTick) {
    FakeTimer timer(5000u, Waits::Deadline);
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    for (int pass = 2; pass <= 120; ++pass) {
        pacer.waitForNextFrame();
        ASSERT_TRUE(pacer.shouldDraw());
        ASSERT_EQ(timer.deadlines.size(), size_t(pass - 1));
        EXPECT_EQ(timer.deadlines.back(), timer.now) << "pass " << pass;
    }
    EXPECT_EQ(timer.polls, 0);
    EXPECT_EQ(timer.now, 5000u + 2000u);
}

TEST(FrameRateControllerDeadlineSleep, AWakeBeforeTheReleaseTickIsFinishedByPolling) {
    // The second pass is due at T(2) = +33 and runs at +34, however early the sleep returns.
    for (uint32_t early : {1u, 5u, 34u}) {
        SCOPED_TRACE(testing::Message() << "woke " << early << " ticks early");
        FakeTimer timer(5000u, Waits::Deadline, early);
        FrameRateController pacer(60, true, timer);
        pacer.waitForNextFrame();
        pacer.waitForNextFrame();
        EXPECT_TRUE(pacer.shouldDraw());
        EXPECT_EQ(timer.deadlines, std::vector<uint32_t>{5034u});
        EXPECT_EQ(timer.polls, int(early));
        EXPECT_EQ(timer.now, 5034u);
    }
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
            FakeTimer timer(base(), waits());
            FrameRateController pacer(60, skip, timer);
            pacer.waitForNextFrame();
            timer.now = base() + late.offset;
            EXPECT_NO_THROW(pacer.waitForNextFrame());
            EXPECT_EQ(pacer.shouldDraw(), skip ? late.drawnWithSkip : true);
            EXPECT_EQ(timer.sleeps, 0);
            EXPECT_EQ(timer.now, base() + late.offset);
        }
    }
}

TEST_P(PacingAt, ThePeriodClosesAtTheFirstPassASecondAfterItsStart) {
    // The loop stalls: the second pass starts 999 ms in (skipped, period still open), the
    // third at +1000 (skipped, and it closes the period, counting both). The next pass is due
    // at T(1) of a period anchored at +1000.
    const uint32_t start = base();
    FakeTimer timer(start, waits());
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

// The machine's timer services, counting the polls and keeping the first clock reading (the
// anchor of the schedule).
class CountingSystemTimer : public TimerServices {
  public:
    uint32_t timeGetTime() override {
        const uint32_t t = system_.timeGetTime();
        if (readings++ == 0) anchor = t;
        return t;
    }
    void Sleep(uint32_t ms) override {
        ++polls;
        system_.Sleep(ms);
    }
    bool sleepUntil(uint32_t tick) override {
        ++deadlineSleeps;
        return system_.sleepUntil(tick);
    }
    void timeBeginPeriod(uint32_t ms) override { system_.timeBeginPeriod(ms); }
    void timeEndPeriod(uint32_t ms) override { system_.timeEndPeriod(ms); }

    uint32_t anchor = 0;
    int readings = 0;
    int polls = 0;
    int deadlineSleeps = 0;

  private:
    TimerServices& system_ = systemTimerServices();
};

TEST(FrameRateControllerOnTheSystemClock, NoPassRunsBeforeTheFirstReadingAfterItsDueTime) {
    // 40 passes stay inside the first period, whose schedule is fixed by the anchor alone.
    // A loaded machine may make passes late or skipped, never early. A deadline sleep ends on
    // the tick it was asked for, so no wait needs the poll.
    CountingSystemTimer timer;
    FrameRateController pacer(60, true, timer);
    pacer.waitForNextFrame();
    const float interval = float(1000.0 / 60.0);
    for (uint32_t pass = 2; pass <= 40; ++pass) {
        pacer.waitForNextFrame();
        const uint32_t now = systemTimerServices().timeGetTime();
        const uint32_t due = uint32_t(int64_t(double(interval) * pass + double(timer.anchor)));
        ASSERT_GT(int32_t(now - due), 0) << "pass " << pass << " ran at " << now - timer.anchor
                                         << " ms, due after " << due - timer.anchor;
    }
    EXPECT_GT(timer.deadlineSleeps, 0);
    // Timer services without a deadline sleep (the Windows ones) answer false and every wait
    // polls instead.
    TimerServices& system = systemTimerServices();
    if (system.sleepUntil(system.timeGetTime())) {
        EXPECT_EQ(timer.polls, 0);
    } else {
        EXPECT_GT(timer.polls, 0);
    }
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

class SteadyLoop : public ::testing::TestWithParam<std::tuple<WrapCase, Waits>> {};
INSTANTIATE_TEST_SUITE_P(ClockWrap, SteadyLoop,
                         ::testing::Combine(::testing::ValuesIn(kWrapCases),
                                            ::testing::Values(Waits::Polling, Waits::Deadline)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    waitsName(std::get<1>(info.param));
                         });

TEST_P(SteadyLoop, KeepsItsPaceAcrossTheClockWrap) {
    const WrapCase& c = std::get<0>(GetParam());
    FakeTimer timer(c.start, std::get<1>(GetParam()));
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
