// Portable pacing benchmark: runs the frame-rate controller at 60 passes per second on the
// system timer services of the platform it was built for (POSIX clocks on Linux, the multimedia
// timer on Windows) and reports the pass rate, drawn and skipped passes and how late passes are
// released. It needs nothing but the standard library, so the same measurement runs on both
// builds; bench/pacing_bench adds the Linux-only reference pacers and CPU figures.
//
// Usage: controller_pacing [--seconds S]    (default 10)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/ControllerRun.h"
#include "bench/PacingFigures.h"
#include "bench/RecordingTimer.h"

namespace {

constexpr int64_t kNanosPerMilli = 1000000;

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
                origin.at = ControllerRun::nowNanos();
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

    // The 1 ms poll alone, on Linux as on Windows (whose services have no deadline sleep), so
    // that the two builds pace alike.
    RecordingTimer timer(false);
    TickOrigin origin;
    ControllerRun run;
    run.started = [&] { origin = TickOrigin::find(timer); };
    run.tickStart = [&](uint32_t tick) { return origin.start(tick); };
    const PacingRecord record = run.run(timer, seconds);
    // The two clocks should not drift apart; if they did, the lateness would be off by this.
    const TickOrigin again = TickOrigin::find(timer);
    const double driftMs = double(again.at - origin.start(again.tick)) / kNanosPerMilli;

    std::printf("FrameRateController on the system timer services, %.1f s\n", seconds);
    PacingFigures::of(record).print();
    std::printf("  sleeps per second  %.1f\n", double(timer.sleeps) * 1e9 / double(record.wall));
    std::printf("  clock drift        %.3f ms against the steady clock\n", driftMs);
    if (record.mismatches) std::printf("  SCHEDULE REPLAY MISMATCHES: %ld\n", record.mismatches);
    return record.mismatches == 0 ? 0 : 1;
}
