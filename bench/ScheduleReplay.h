#pragma once

#include <cstdint>
#include <vector>

// Follows the frame-rate controller's schedule from the clock readings each call made, to
// learn the release time each pass waited for. The controller's behaviour is fixed by what it
// read, so replaying the readings through the same rules recovers its period start and count.
class ScheduleReplay {
  public:
    struct Pass {
        bool ok = true;  // false: the readings do not fit the schedule
        bool first = false;
        bool drawn = true;
        uint32_t release = 0;  // the time the pass had to be strictly after
    };

    // rate: the controller's passes per second; skip: its frame-skip switch.
    ScheduleReplay(uint32_t rate, bool skip);

    // The readings one waitForNextFrame() made, in order.
    Pass replay(const std::vector<uint32_t>& readings);

  private:
    uint32_t at(uint32_t k) const;

    const float interval_;
    const bool skip_;
    bool first_ = true;
    uint32_t start_ = 0;
    uint32_t counter_ = 0;
};
