// Portable pacing benchmark: runs the frame-rate controller at 60 passes per second on the
// system timer services of the platform it was built for (POSIX clocks on Linux, the multimedia
// timer on Windows) and reports the pass rate, drawn and skipped passes and how late passes are
// released. It needs nothing but the standard library, so the same measurement runs on both
// builds; bench/pacing_bench adds the Linux-only reference pacers and CPU figures.
//
// Usage: controller_pacing [--seconds S]    (default 10)

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/PacingFigures.h"
#include "bench/RecordingTimer.h"
#include "bench/ScheduleReplay.h"
#include "viewer/FrameRateController.h"

namespace {

constexpr uint32_t kRate = 60;
constexpr int64_t kNanosPerMilli = 1000000;

int64_t nowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Where the millisecond clock's ticks begin on the steady clock: spins until the clock moves
// on, so the moment it reads `tick` is known to within a few microseconds. Of a few tries the
// earliest counts; a try that lost the processor at the tick sees it late.
struct TickOrigin {
    uint32_t tick = 0;
    int64_t at = 0;

    static TickOrigin find(TimerServices& clock) {
        TickOrigin best;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const uint32_t before = clock.timeGetTime();
            TickOrigin origin;
            do {
                origin.tick = clock.timeGetTime();
                origin.at = nowNanos();
            } while (origin.tick == before);
            if (attempt == 0 || origin.at < best.start(origin.tick)) best = origin;
        }
        return best;
    }

    // The moment the clock first reads `tick`.
    int64_t start(uint32_t tick) const {
        return at + int64_t(int32_t(tick - this->tick)) * kNanosPerMilli;
    }
};

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S]\n", argv[0]);
            return 2;
        }
    }
    if (!(seconds > 0.0)) {
        std::fprintf(stderr, "--seconds needs a positive number\n");
        return 2;
    }

    RecordingTimer timer;
    ScheduleReplay replay(kRate, true);
    std::vector<int64_t> releases, lateness;
    long drawn = 0, skipped = 0, mismatches = 0;
    TickOrigin origin;
    int64_t t0 = 0;
    {
        FrameRateController pacer(kRate, true, timer);
        origin = TickOrigin::find(timer);
        timer.readings.clear();
        timer.sleeps = 0;
        t0 = nowNanos();
        const int64_t end = t0 + int64_t(seconds * 1e9);
        for (;;) {
            timer.readings.clear();
            pacer.waitForNextFrame();
            const int64_t t = nowNanos();
            const ScheduleReplay::Pass pass = replay.replay(timer.readings);
            if (!pass.ok) ++mismatches;
            releases.push_back(t);
            if (pacer.shouldDraw()) {
                ++drawn;
                // From the first moment the clock read one above the release time.
                if (!pass.first) lateness.push_back(t - origin.start(pass.release + 1));
            } else {
                ++skipped;
            }
            if (t >= end) break;
        }
    }
    const int64_t wall = nowNanos() - t0;
    // The two clocks should not drift apart; if they did, the lateness would be off by this.
    const TickOrigin again = TickOrigin::find(timer);
    const double driftMs = double(again.at - origin.start(again.tick)) / kNanosPerMilli;

    size_t counted = 0;
    double span = 0.0;
    const double rate = passesPerSecond(releases, counted, span);
    std::printf("FrameRateController on the system timer services, %.1f s\n", seconds);
    std::printf("  passes per second  %.3f  (%zu passes over %.3f s after the first second)\n",
                rate, counted, span / 1e9);
    std::printf("  drawn / skipped    %ld / %ld\n", drawn, skipped);
    std::printf("  lateness ms        p50 %.3f  p99 %.3f  max %.3f  (%zu passes)\n",
                percentileMs(lateness, 0.50), percentileMs(lateness, 0.99),
                percentileMs(lateness, 1.0), lateness.size());
    std::printf("  sleeps per second  %.1f\n", double(timer.sleeps) * 1e9 / double(wall));
    std::printf("  clock drift        %.3f ms against the steady clock\n", driftMs);
    if (mismatches) std::printf("  SCHEDULE REPLAY MISMATCHES: %ld\n", mismatches);
    return mismatches == 0 ? 0 : 1;
}
