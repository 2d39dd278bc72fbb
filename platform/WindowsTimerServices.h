#pragma once

#include <cstdint>

#include "platform/TimerServices.h"

// The timer services on Windows are the multimedia timer calls themselves (winmm). The pacing
// polls with Sleep(1), which wakes on the next tick of the 1 ms resolution held meanwhile, so
// the default sleepUntil (no deadline sleep) is kept.
class WindowsTimerServices : public TimerServices {
  public:
    uint32_t timeGetTime() override;
    void Sleep(uint32_t milliseconds) override;
    // Each accepted request is counted; a release without one is not passed on, since
    // winmm would refuse it anyway, so requests and releases stay paired.
    void timeBeginPeriod(uint32_t milliseconds) override;
    void timeEndPeriod(uint32_t milliseconds) override;

    // Resolution requests accepted and not yet released.
    unsigned outstandingRequests() const { return requests_; }

  private:
    unsigned requests_ = 0;
};
