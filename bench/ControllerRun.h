#pragma once

#include <cstdint>
#include <functional>

#include "bench/PacingRecord.h"
#include "bench/RecordingTimer.h"

// The measuring loop both pacing benchmarks share: the real frame-rate controller at 60
// passes per second with frame skipping and an empty loop, each pass's clock readings
// replayed through the controller's schedule to learn when it was due.
struct ControllerRun {
    static constexpr uint32_t kRate = 60;

    // Called once the controller holds its resolution request, before the first pass and
    // after the last; counters and calibrations belong here.
    std::function<void()> started = [] {};
    std::function<void()> stopped = [] {};
    // The moment, on the clock of nowNanos(), at which the millisecond clock first reads `tick`.
    std::function<int64_t(uint32_t tick)> tickStart;

    // Paces for `seconds` on the timer, whose wake-up counts start from zero.
    PacingRecord run(RecordingTimer& timer, double seconds) const;

    // The steady clock in nanoseconds: on Linux CLOCK_MONOTONIC, the clock the timer services
    // count in.
    static int64_t nowNanos();
};
