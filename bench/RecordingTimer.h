#pragma once

#include <cstdint>
#include <vector>

#include "platform/TimerServices.h"

// The system timer services, recording every clock reading and counting the wake-ups.
class RecordingTimer : public TimerServices {
  public:
    // deadlineSleep: pass the system's deadline sleep on; without it sleepUntil declines, and
    // the controller polls with Sleep(1) alone, as on a platform without that sleep.
    explicit RecordingTimer(bool deadlineSleep);

    uint32_t timeGetTime() override;
    void Sleep(uint32_t ms) override;
    bool sleepUntil(uint32_t tick) override;
    void timeBeginPeriod(uint32_t ms) override;
    void timeEndPeriod(uint32_t ms) override;

    std::vector<uint32_t> readings;
    long sleeps = 0;  // wake-ups of either kind
    long polls = 0;   // of them, Sleep calls

  private:
    TimerServices& system_ = systemTimerServices();
    const bool deadlineSleep_;
};
