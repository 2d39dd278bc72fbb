#pragma once

#include <cstdint>

#include "platform/TimerServices.h"

// Paces a loop to a fixed rate on the millisecond clock and decides, pass by pass,
// whether the frame is drawn or skipped because the loop has fallen behind.
// Holds the 1 ms timer resolution for as long as it exists.
//
// The schedule is anchored at the start of a measuring period and recomputed on every pass
// from that anchor, the pass count and the interval; the anchor moves forward once 1000 ms
// have passed, so rounding and lateness never add up beyond one period.
class FrameRateController {
  public:
    // targetRate is in frames per second and must be at least 1.
    FrameRateController(uint32_t targetRate, bool skipEnabled,
                        TimerServices& timer = systemTimerServices());
    ~FrameRateController();
    FrameRateController(const FrameRateController&) = delete;
    FrameRateController& operator=(const FrameRateController&) = delete;

    // Returns when the current pass is due, or at once when it is late or to be skipped.
    void waitForNextFrame();
    // Decision of the last waitForNextFrame(): true = draw this frame.
    bool shouldDraw() const { return drawFlag_; }

  private:
    // The moment after which the k-th pass of the current period may run.
    uint32_t scheduleTime(uint32_t k) const;

    TimerServices& timer_;
    uint32_t periodStart_ = 0;
    float interval_ = 0.0f;
    bool drawFlag_ = false;
    bool skipEnabled_ = false;
    bool firstCall_ = true;
    uint32_t frameCounter_ = 0;
};
