#include <sched.h>
#include <sys/prctl.h>
#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/TimerServices.h"

namespace {

// Clock and sleep share this clock so that a sleep ending on a tick is seen by the next reading.
constexpr clockid_t kClock = CLOCK_MONOTONIC;
constexpr uint64_t kNanosPerMilli = 1000000u;

uint64_t monotonicNanos() {
    timespec now{};
    clock_gettime(kClock, &now);
    return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

class SystemTimerServices : public TimerServices {
  public:
    // Whole milliseconds of the monotonic clock, wrapping modulo 2^32 like timeGetTime().
    uint32_t timeGetTime() override { return uint32_t(monotonicNanos() / kNanosPerMilli); }

    // Wakes on the n-th tick of the millisecond clock after the call, so a reading taken after
    // Sleep(n) is at least n above one taken before it, and a poll with Sleep(1) sees the very
    // next millisecond instead of up to two. The deadline is absolute, so a signal that
    // interrupts the sleep does not stretch it. Sleep(0) gives up the rest of the time slice.
    void Sleep(uint32_t milliseconds) override {
        if (milliseconds == 0) {
            sched_yield();
            return;
        }
        const uint64_t deadline =
            (monotonicNanos() / kNanosPerMilli + milliseconds) * kNanosPerMilli;
        const timespec at{time_t(deadline / 1000000000u), long(deadline % 1000000000u)};
        while (clock_nanosleep(kClock, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }

    // One absolute-deadline sleep to the start of the tick at which the clock first reads
    // `tick`. The tick is placed relative to the current reading through the wrapped
    // difference, so a deadline just past the clock's wrap lies ahead and one already reached
    // returns at once. Ending on the tick's first nanosecond of the same clock the reading
    // divides makes the next reading at least `tick`.
    bool sleepUntil(uint32_t tick) override {
        const uint64_t nowMs = monotonicNanos() / kNanosPerMilli;
        const int32_t ahead = int32_t(tick - uint32_t(nowMs));
        if (ahead <= 0) return true;
        const uint64_t deadline = (nowMs + uint64_t(ahead)) * kNanosPerMilli;
        const timespec at{time_t(deadline / 1000000000u), long(deadline % 1000000000u)};
        while (clock_nanosleep(kClock, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        return true;
    }

    // Linux timers are already finer than a millisecond; what delays a wake-up here is the
    // thread's timer slack (50 us by default), the grace the kernel may add to coalesce
    // wake-ups. While a resolution request is outstanding the calling thread runs with the
    // smallest slack; the last release restores what it had. Requests nest like the Windows
    // calls; a release without a request is ignored. The slack belongs to a thread, so the
    // count that holds it does too: threads that pace side by side (the pacing benchmark) each
    // hold and restore their own.
    void timeBeginPeriod(uint32_t) override {
        if (requests_++ == 0) {
            savedSlack_ = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
            prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
        }
    }
    void timeEndPeriod(uint32_t) override {
        if (requests_ == 0) return;
        if (--requests_ == 0 && savedSlack_ > 0) {
            prctl(PR_SET_TIMERSLACK, (unsigned long)savedSlack_, 0, 0, 0);
        }
    }

  private:
    static thread_local unsigned requests_;
    static thread_local int savedSlack_;
};

thread_local unsigned SystemTimerServices::requests_ = 0;
thread_local int SystemTimerServices::savedSlack_ = 0;

}  // namespace

TimerServices& systemTimerServices() {
    static SystemTimerServices services;
    return services;
}
