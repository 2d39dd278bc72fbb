/*
 * Paces an empty loop with the real controller and turns each pass into a release time and, if
 * drawn, a lateness. The timer's readings link the two halves: cleared before each wait, filled by
 * the controller, then replayed to find the tick that pass waited for.
 */
#include "bench/ControllerRun.h"

#include <chrono>
#include <cstddef>

#include "bench/ScheduleReplay.h"
#include "loop/FrameRateController.h"

int64_t ControllerRun::nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PacingRecord ControllerRun::run(RecordingTimer& timer, double seconds) const {
    PacingRecord record;
    ScheduleReplay replay(kRate, true);
    timer.readings.reserve(64);
    const size_t expected = size_t(seconds * kRate * 1.2) + 16;
    // Room for a fifth more passes than due, so the vectors need not grow mid-run: 10 s gives 736.
    record.releases.reserve(expected);
    record.lateness.reserve(expected);
    FrameRateController pacer(kRate, true, timer);
    started();
    timer.sleeps = 0;
    timer.polls = 0;
    const int64_t t0 = nowNanos();
    const int64_t end = t0 + int64_t(seconds * 1e9);
    for (;;) {
        timer.readings.clear();
        pacer.waitForNextFrame();
        // Taken before the replay, so its work does not count as lateness.
        const int64_t t = nowNanos();
        const ScheduleReplay::Pass pass = replay.replay(timer.readings);
        if (!pass.ok) ++record.mismatches;
        record.releases.push_back(t);
        if (pacer.shouldDraw()) {
            ++record.drawn;
            // From the first moment the clock read one above the release time.
            if (!pass.first) record.lateness.push_back(t - tickStart(pass.release + 1));
        } else {
            ++record.skipped;
        }
        if (t >= end) break;
    }
    record.wall = nowNanos() - t0;
    stopped();
    return record;
}
