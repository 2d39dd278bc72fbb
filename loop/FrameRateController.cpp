#include "loop/FrameRateController.h"

#include <cassert>

namespace {

// True when the clock reading now lies after the time t. The clock wraps every 2^32 ms, so
// the two are compared through their wrapped difference: a plain unsigned comparison would,
// around the wrap, take every pass for late (a burst of unpaced passes) or wait for a release
// time that the clock has already passed (a wait of 49 days).
bool isAfter(uint32_t now, uint32_t t) {
    return int32_t(now - t) > 0;
}

}  // namespace

FrameRateController::FrameRateController(uint32_t targetRate, bool skipEnabled,
                                         TimerServices& timer)
    : timer_(timer), interval_(float(1000.0 / double(targetRate))), skipEnabled_(skipEnabled) {
    assert(targetRate >= 1);
    timer_.timeBeginPeriod(1);
}

FrameRateController::~FrameRateController() {
    timer_.timeEndPeriod(1);
}

uint32_t FrameRateController::scheduleTime(uint32_t k) const {
    // The single-precision interval is what makes pass 3 due at 49 ms rather than 50.
    const double t = double(interval_) * double(k) + double(periodStart_);
    return uint32_t(int64_t(t));
}

void FrameRateController::waitForNextFrame() {
    ++frameCounter_;
    if (firstCall_) {
        // The first pass anchors the schedule and runs at once; the count stays at 1, so the
        // next pass is due at the second step.
        periodStart_ = timer_.timeGetTime();
        drawFlag_ = true;
        firstCall_ = false;
        return;
    }

    if (skipEnabled_ && isAfter(timer_.timeGetTime(), scheduleTime(frameCounter_ + 1))) {
        // Already past the next pass's due time: run this pass at once without drawing.
        drawFlag_ = false;
    } else {
        // The pass runs on the first reading after its release time; a late pass does not
        // sleep at all. Where the timer services can sleep to an absolute tick, one wake-up
        // lands on that reading; the 1 ms poll only finishes a wait that woke early, and it
        // is the whole wait where no such sleep exists (a long plain sleep is too coarse).
        const uint32_t release = scheduleTime(frameCounter_);
        uint32_t now = timer_.timeGetTime();
        if (!isAfter(now, release) && timer_.sleepUntil(release + 1u)) now = timer_.timeGetTime();
        while (!isAfter(now, release)) {
            timer_.Sleep(1);
            now = timer_.timeGetTime();
        }
        drawFlag_ = true;
    }

    // Close the period once a second has passed; re-anchoring forgives the lateness left.
    if (uint32_t(timer_.timeGetTime() - periodStart_) >= 1000u) {
        periodStart_ = timer_.timeGetTime();
        frameCounter_ = 0;
    }
}
