#pragma once

#include <cstdint>
#include <vector>

#include "platform/TimerServices.h"

// The system timer services, recording every clock reading and counting the sleeps.
class RecordingTimer : public TimerServices {
  public:
    uint32_t timeGetTime() override;
    void Sleep(uint32_t ms) override;
    void timeBeginPeriod(uint32_t ms) override;
    void timeEndPeriod(uint32_t ms) override;

    std::vector<uint32_t> readings;
    long sleeps = 0;

  private:
    TimerServices& system_ = systemTimerServices();
};
