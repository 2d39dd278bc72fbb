#pragma once

#include <cstdint>

// The Windows multimedia timer services the frame pacing is written against:
// a millisecond clock that wraps modulo 2^32, a short sleep and the timer-resolution
// request. The system implementation runs on POSIX clocks, or on Windows on the multimedia
// timer itself; tests pass a fake.
class TimerServices {
  public:
    virtual ~TimerServices() = default;
    virtual uint32_t timeGetTime() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual void timeBeginPeriod(uint32_t milliseconds) = 0;
    virtual void timeEndPeriod(uint32_t milliseconds) = 0;

    // Sleeps in one wait until the clock reads `tick` or later (compared through the wrapped
    // difference) and returns true. A platform without a precise absolute-deadline sleep keeps
    // this default: it returns false at once without sleeping, and the caller polls with Sleep.
    virtual bool sleepUntil(uint32_t /*tick*/) { return false; }
};

// The real clock of this machine.
TimerServices& systemTimerServices();
