#pragma once

#include <cstdint>

// The Windows multimedia timer services the frame pacing is written against:
// a millisecond clock that wraps modulo 2^32, a short sleep and the timer-resolution
// request. The system implementation runs on POSIX clocks; tests pass a fake.
class TimerServices {
  public:
    virtual ~TimerServices() = default;
    virtual uint32_t timeGetTime() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    virtual void timeBeginPeriod(uint32_t milliseconds) = 0;
    virtual void timeEndPeriod(uint32_t milliseconds) = 0;
};

// The real clock of this machine.
TimerServices& systemTimerServices();
