#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <cstdint>
#include <thread>

#include "platform/TimerServices.h"

namespace {

// Readings are compared through their wrapped difference: the machine's clock may wrap.
uint32_t ticksBetween(uint32_t earlier, uint32_t later) {
    return later - earlier;
}

TEST(SystemTimerServices, ClockIsMonotonicAndSleepOneAdvancesItByAtLeastOneTick) {
    TimerServices& timer = systemTimerServices();
    timer.timeBeginPeriod(1);
    uint32_t previous = timer.timeGetTime();
    for (int i = 0; i < 50; ++i) {
        const uint32_t read = timer.timeGetTime();
        EXPECT_LT(ticksBetween(previous, read), 0x80000000u) << "clock went backwards";
        timer.Sleep(1);
        const uint32_t afterSleep = timer.timeGetTime();
        EXPECT_GE(ticksBetween(read, afterSleep), 1u);
        EXPECT_LT(ticksBetween(read, afterSleep), 0x80000000u);
        previous = afterSleep;
    }
    timer.timeEndPeriod(1);
}

TEST(SystemTimerServices, LongerSleepsAdvanceTheClockByTheirLength) {
    TimerServices& timer = systemTimerServices();
    const uint32_t before = timer.timeGetTime();
    timer.Sleep(20);
    const uint32_t after = timer.timeGetTime();
    EXPECT_GE(ticksBetween(before, after), 20u);
    EXPECT_LT(ticksBetween(before, after), 0x80000000u);
}

TEST(SystemTimerServices, DeadlineSleepEndsOnItsTickAndReturnsAtOnceForAPastOne) {
    TimerServices& timer = systemTimerServices();
    timer.timeBeginPeriod(1);
    for (uint32_t ahead : {1u, 2u, 7u, 20u}) {
        const uint32_t tick = timer.timeGetTime() + ahead;
        EXPECT_TRUE(timer.sleepUntil(tick));
        const uint32_t after = timer.timeGetTime();
        EXPECT_LT(ticksBetween(tick, after), 0x80000000u) << "woke before tick +" << ahead;
    }
    // A tick already reached is not waited for, even one so far behind that its unsigned
    // distance from the clock would be 24 days ahead.
    const uint32_t before = timer.timeGetTime();
    EXPECT_TRUE(timer.sleepUntil(before));
    EXPECT_TRUE(timer.sleepUntil(before - 5u));
    EXPECT_TRUE(timer.sleepUntil(before - 0x7FFFFFF0u));
    EXPECT_LT(ticksBetween(before, timer.timeGetTime()), 1000u);
    timer.timeEndPeriod(1);
}

TEST(SystemTimerServices, ResolutionRequestsNestAndTheLastReleaseRestoresTheTimerSlack) {
    TimerServices& timer = systemTimerServices();
    const int before = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    timer.timeBeginPeriod(1);
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1);
    timer.timeBeginPeriod(1);
    timer.timeEndPeriod(1);
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1) << "released while still requested";
    timer.timeEndPeriod(1);
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
    timer.timeEndPeriod(1);  // unpaired release: ignored
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), before);
}

// The timer slack is a thread's own, so each thread's requests hold and restore its own: one
// thread releasing does not end another's request, nor restore a slack saved by another.
TEST(SystemTimerServices, EachThreadHoldsAndRestoresItsOwnRequest) {
    TimerServices& timer = systemTimerServices();
    const int mainBefore = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    timer.timeBeginPeriod(1);
    int otherBefore = 0, otherHeld = 0, otherAfter = 0;
    std::thread other([&] {
        prctl(PR_SET_TIMERSLACK, 70000UL, 0, 0, 0);  // a slack the main thread does not have
        otherBefore = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        timer.timeBeginPeriod(1);
        otherHeld = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        timer.timeEndPeriod(1);
        otherAfter = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        timer.timeEndPeriod(1);  // unpaired on this thread: ignored
    });
    other.join();
    EXPECT_EQ(otherHeld, 1) << "a second thread's request did not take effect on it";
    EXPECT_EQ(otherAfter, otherBefore) << "the second thread got another thread's slack back";
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), 1) << "another thread's release ended ours";
    timer.timeEndPeriod(1);
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0), mainBefore);
}

}  // namespace
