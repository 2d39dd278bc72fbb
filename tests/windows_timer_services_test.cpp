// The Windows timer services against the multimedia timer they run on (Wine's winmm here),
// and the frame-rate controller's schedule on that real clock.
#include <gtest/gtest.h>

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "loop/FrameRateController.h"
#include "platform/WindowsTimerServices.h"

namespace {

// Readings are compared through their wrapped difference: the clock may wrap.
int32_t ticksBetween(uint32_t earlier, uint32_t later) {
    return int32_t(later - earlier);
}

TEST(WindowsTimerServices, AreTheSystemTimerServicesAndKeepPolling) {
    TimerServices& system = systemTimerServices();
    EXPECT_NE(dynamic_cast<WindowsTimerServices*>(&system), nullptr);
    // No deadline sleep: the controller polls with Sleep(1).
    const uint32_t now = system.timeGetTime();
    EXPECT_FALSE(system.sleepUntil(now + 50));
    EXPECT_LT(ticksBetween(now, system.timeGetTime()), 50);
}

TEST(WindowsTimerServices, ClockAdvancesMillisecondByMillisecondAndNeverGoesBack) {
    WindowsTimerServices timer;
    timer.timeBeginPeriod(1);
    using Steady = std::chrono::steady_clock;
    const Steady::time_point steadyStart = Steady::now();
    const uint32_t first = timer.timeGetTime();
    uint32_t last = first;
    std::vector<int32_t> steps;
    while (ticksBetween(first, last) < 300) {
        const uint32_t read = timer.timeGetTime();
        const int32_t step = ticksBetween(last, read);
        ASSERT_GE(step, 0) << "the clock went back from " << last;
        if (step > 0) steps.push_back(step);
        last = read;
    }
    const double steadyMs =
        std::chrono::duration<double, std::milli>(Steady::now() - steadyStart).count();
    timer.timeEndPeriod(1);
    // Counts milliseconds: it keeps step with the performance counter...
    EXPECT_NEAR(steadyMs, double(ticksBetween(first, last)), 10.0);
    // ...and under the 1 ms resolution it moves on one millisecond at a time, not in the
    // 15.6 ms ticks of the default resolution. Only the steps across a moment this thread was
    // not running are longer, so the typical step is the clock's own.
    ASSERT_FALSE(steps.empty());
    std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
    EXPECT_EQ(steps[steps.size() / 2], 1);
}

TEST(WindowsTimerServices, SleepOneReturnsAfterAtLeastOneTick) {
    WindowsTimerServices timer;
    timer.timeBeginPeriod(1);
    for (int i = 0; i < 100; ++i) {
        const uint32_t before = timer.timeGetTime();
        timer.Sleep(1);
        const int32_t slept = ticksBetween(before, timer.timeGetTime());
        ASSERT_GE(slept, 1) << "Sleep(1) number " << i;
    }
    const uint32_t before = timer.timeGetTime();
    timer.Sleep(20);
    EXPECT_GE(ticksBetween(before, timer.timeGetTime()), 20);
    timer.timeEndPeriod(1);
}

TEST(WindowsTimerServices, ResolutionRequestsArePaired) {
    TIMECAPS caps{};
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_LE(caps.wPeriodMin, 1u) << "the 1 ms resolution is not available";

    WindowsTimerServices timer;
    {
        FrameRateController outer(60, true, timer);
        EXPECT_EQ(timer.outstandingRequests(), 1u);
        {
            FrameRateController inner(30, false, timer);
            EXPECT_EQ(timer.outstandingRequests(), 2u);
        }
        EXPECT_EQ(timer.outstandingRequests(), 1u);
    }
    EXPECT_EQ(timer.outstandingRequests(), 0u);

    // A release without a request is not passed on; winmm's own count stays balanced, so a
    // later request and release are accepted as before.
    timer.timeEndPeriod(1);
    EXPECT_EQ(timer.outstandingRequests(), 0u);
    timer.timeBeginPeriod(1);
    EXPECT_EQ(timer.outstandingRequests(), 1u);
    timer.timeEndPeriod(1);
    EXPECT_EQ(timer.outstandingRequests(), 0u);
}

TEST(FrameRateControllerOnWinmm, KeepsSixtyPassesASecond) {
    TimerServices& clock = systemTimerServices();
    FrameRateController pacer(60, true);
    pacer.waitForNextFrame();  // anchors the schedule
    const uint32_t start = clock.timeGetTime();
    int passes = 0;
    int drawn = 0;
    while (ticksBetween(start, clock.timeGetTime()) < 2500) {
        pacer.waitForNextFrame();
        ++passes;
        drawn += pacer.shouldDraw();
    }
    const double seconds = ticksBetween(start, clock.timeGetTime()) / 1000.0;
    // Skipped passes run too, so the rate holds even when Wine is slow to wake a pass.
    EXPECT_NEAR(passes / seconds, 60.0, 1.5) << passes << " passes in " << seconds << " s";
    EXPECT_GT(drawn, 0);
}

}  // namespace
