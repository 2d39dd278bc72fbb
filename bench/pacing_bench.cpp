// Frame pacing benchmark: runs the frame-rate controller at 60 passes per second on the
// system timer services for a while and reports the pass rate, drawn and skipped passes,
// how late passes are released and the CPU the pacing takes. The controller runs twice: with
// the timer services' deadline sleep, and with the 1 ms poll alone (as on a platform without
// that sleep). In the same run and on the same clock it measures two reference pacers: a loop
// driven by FLTK's repeat_timeout and a loop sleeping to absolute deadlines with
// clock_nanosleep (with the controller's timer slack and with the default one).
//
// Usage: pacing_bench [--seconds S] [--rounds N] [--sequential]
//   S seconds of pacing, default 10; the pacers run side by side in their own threads, or
//   one after another with --sequential. With N rounds (default 1) each round prints one line
//   a pacer, and the end the median and the range of every figure over the rounds.

#include <FL/Fl.H>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "bench/Percentile.h"
#include "bench/ScheduleReplay.h"
#include "platform/TimerServices.h"
#include "viewer/FrameRateController.h"

namespace {

constexpr uint32_t kRate = 60;
constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerMilli = 1000000;

// The clock the system timer services count in.
int64_t nowNanos() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * kNanosPerSecond + t.tv_nsec;
}

// CPU time of the calling thread (who) or the whole process.
int64_t cpuNanos(int who = RUSAGE_THREAD) {
    rusage u{};
    getrusage(who, &u);
    auto ns = [](const timeval& v) {
        return int64_t(v.tv_sec) * kNanosPerSecond + v.tv_usec * 1000;
    };
    return ns(u.ru_utime) + ns(u.ru_stime);
}

// Busy and total CPU time of the whole machine, in clock ticks, from /proc/stat.
struct MachineCpu {
    long long busy = 0;
    long long total = 0;
};
MachineCpu machineCpu() {
    MachineCpu m;
    if (FILE* f = std::fopen("/proc/stat", "r")) {
        long long v[8] = {};
        if (std::fscanf(f, "cpu %lld %lld %lld %lld %lld %lld %lld %lld", &v[0], &v[1], &v[2],
                        &v[3], &v[4], &v[5], &v[6], &v[7]) == 8) {
            m.busy = v[0] + v[1] + v[2] + v[5] + v[6] + v[7];
            m.total = m.busy + v[3] + v[4];
        }
        std::fclose(f);
    }
    return m;
}

long timerSlackNanos() {
    return long(prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0));
}

struct Result {
    std::string name;
    std::vector<int64_t> releases;  // moment each pass began running
    std::vector<int64_t> lateness;  // per released pass, from the earliest moment allowed
    long drawn = 0;
    long skipped = 0;
    long sleeps = 0;
    long polls = 0;  // of the sleeps, the 1 ms polls
    long slack = 0;  // timer slack while pacing
    int64_t wall = 0;
    int64_t cpu = 0;
    long mismatches = 0;  // passes whose clock readings the schedule replay could not explain
    // The machine's and this process's CPU counters when the pacer started and stopped.
    MachineCpu machine0, machine1;
    int64_t process0 = 0, process1 = 0;
};

void startCounters(Result& res) {
    res.machine0 = machineCpu();
    res.process0 = cpuNanos(RUSAGE_SELF);
}
void stopCounters(Result& res) {
    res.machine1 = machineCpu();
    res.process1 = cpuNanos(RUSAGE_SELF);
}

// The system services, recording every clock reading and sleep of one waitForNextFrame().
class RecordingTimer : public TimerServices {
  public:
    explicit RecordingTimer(bool deadlineSleep) : deadlineSleep_(deadlineSleep) {}
    uint32_t timeGetTime() override {
        const uint32_t t = system_.timeGetTime();
        readings.push_back(t);
        return t;
    }
    void Sleep(uint32_t ms) override {
        ++sleeps;
        ++polls;
        system_.Sleep(ms);
    }
    bool sleepUntil(uint32_t tick) override {
        if (!deadlineSleep_) return false;
        ++sleeps;
        return system_.sleepUntil(tick);
    }
    // The system services keep one count of requests for the process and set the timer slack
    // of the thread that made the first; two controllers pace side by side here, so each
    // thread sets its own as the single pacing thread of the demo would have it.
    void timeBeginPeriod(uint32_t ms) override {
        system_.timeBeginPeriod(ms);
        prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    }
    void timeEndPeriod(uint32_t ms) override { system_.timeEndPeriod(ms); }

    std::vector<uint32_t> readings;
    long sleeps = 0;  // wake-ups of either kind
    long polls = 0;   // of them, Sleep(1)

  private:
    TimerServices& system_ = systemTimerServices();
    bool deadlineSleep_;
};

// Start of the millisecond tick at which the clock first reads t + 1, the earliest moment a
// pass due at t may run; `ref` is a later moment, used to restore the bits above 32.
int64_t tickAfter(uint32_t t, int64_t ref) {
    const int64_t refMs = ref / kNanosPerMilli;
    const int64_t ms = refMs - int64_t(uint32_t(uint32_t(refMs) - (t + 1u)));
    return ms * kNanosPerMilli;
}

Result runController(double seconds, bool deadlineSleep) {
    Result res;
    res.name = deadlineSleep ? "FrameRateController, deadline sleep"
                             : "FrameRateController, Sleep(1) polling only";
    RecordingTimer timer(deadlineSleep);
    ScheduleReplay replay(kRate, true);
    timer.readings.reserve(64);
    const size_t expected = size_t(seconds * kRate * 1.2) + 16;
    res.releases.reserve(expected);
    res.lateness.reserve(expected);
    {
        FrameRateController pacer(kRate, true, timer);
        res.slack = timerSlackNanos();
        startCounters(res);
        const int64_t cpu0 = cpuNanos();
        const int64_t t0 = nowNanos();
        const int64_t end = t0 + int64_t(seconds * kNanosPerSecond);
        for (;;) {
            timer.readings.clear();
            pacer.waitForNextFrame();
            const int64_t t = nowNanos();
            const ScheduleReplay::Pass pass = replay.replay(timer.readings);
            if (!pass.ok) ++res.mismatches;
            res.releases.push_back(t);
            if (pacer.shouldDraw()) {
                ++res.drawn;
                if (!pass.first) res.lateness.push_back(t - tickAfter(pass.release, t));
            } else {
                ++res.skipped;
            }
            if (t >= end) break;
        }
        res.cpu = cpuNanos() - cpu0;
        stopCounters(res);
        res.wall = nowNanos() - t0;
    }
    res.sleeps = timer.sleeps;
    res.polls = timer.polls;
    return res;
}

int64_t deadline(int64_t t0, int64_t k) {
    return t0 + k * kNanosPerSecond / kRate;
}

// With minimalSlack the thread runs with the 1 ns timer slack the controller's timer services
// hold, so that the two compare on equal terms; otherwise with the thread's default slack.
Result runAbsoluteDeadlines(double seconds, bool minimalSlack) {
    Result res;
    res.name = minimalSlack ? "clock_nanosleep to deadlines, timer slack 1 ns"
                            : "clock_nanosleep to deadlines, default timer slack";
    const long saved = timerSlackNanos();
    if (minimalSlack) prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    res.slack = timerSlackNanos();
    startCounters(res);
    const int64_t cpu0 = cpuNanos();
    const int64_t t0 = nowNanos();
    const int64_t end = t0 + int64_t(seconds * kNanosPerSecond);
    for (int64_t k = 1;; ++k) {
        const int64_t d = deadline(t0, k);
        const timespec at{time_t(d / kNanosPerSecond), long(d % kNanosPerSecond)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ++res.sleeps;
        const int64_t t = nowNanos();
        res.releases.push_back(t);
        res.lateness.push_back(t - d);
        ++res.drawn;
        if (t >= end) break;
    }
    res.cpu = cpuNanos() - cpu0;
    stopCounters(res);
    res.wall = nowNanos() - t0;
    if (saved > 0) prctl(PR_SET_TIMERSLACK, (unsigned long)saved, 0, 0, 0);
    return res;
}

struct FltkLoop {
    Result* res;
    int64_t t0;
    int64_t end;
    int64_t k = 0;
    bool done = false;
};

void fltkTick(void* data) {
    auto* loop = static_cast<FltkLoop*>(data);
    const int64_t t = nowNanos();
    ++loop->k;
    loop->res->releases.push_back(t);
    loop->res->lateness.push_back(t - deadline(loop->t0, loop->k));
    ++loop->res->drawn;
    if (t >= loop->end) {
        loop->done = true;
        return;
    }
    Fl::repeat_timeout(1.0 / kRate, fltkTick, data);
}

Result runFltkTimeout(double seconds) {
    Result res;
    res.name = "Fl::repeat_timeout(1/60)";
    res.slack = timerSlackNanos();
    startCounters(res);
    const int64_t cpu0 = cpuNanos();
    FltkLoop loop{&res, nowNanos(), 0};
    loop.end = loop.t0 + int64_t(seconds * kNanosPerSecond);
    Fl::add_timeout(1.0 / kRate, fltkTick, &loop);
    // The timeout bounds each wait; the cap only shortens the wait after the last pass.
    while (!loop.done) Fl::wait(0.05);
    res.cpu = cpuNanos() - cpu0;
    stopCounters(res);
    res.wall = nowNanos() - loop.t0;
    res.sleeps = long(loop.k);
    return res;
}

long cores() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? n : 1;
}

double percentileMs(const std::vector<int64_t>& nanos, double p) {
    return percentile(std::vector<double>(nanos.begin(), nanos.end()), p) / kNanosPerMilli;
}

// The figures of one pacer in one run.
struct Figures {
    double rate = 0;  // passes per second after the first second
    size_t ratePasses = 0;
    double rateSpan = 0;  // seconds
    long drawn = 0, skipped = 0;
    double p50 = 0, p99 = 0, max = 0;  // lateness, ms
    size_t latePasses = 0;
    double cpuPercent = 0;  // of one core
    double wakeUps = 0;     // sleeps per second
    double polls = 0;       // of them, 1 ms polls per second
    double cpuPerWakeUs = 0;
    double otherLoad = -1;  // percent of the machine used by other processes meanwhile
};

Figures figuresOf(const Result& r) {
    Figures f;
    // The rate is taken from the first pass released a second or more after the first pass:
    // the controller's first period holds one interval fewer (its first pass anchors the
    // schedule and the next is due at the second step), which is start-up, not pace.
    const size_t n = r.releases.size();
    size_t s = 0;
    while (s + 1 < n && r.releases[s] - r.releases.front() < kNanosPerSecond - kNanosPerMilli) ++s;
    const double span = n > s + 1 ? double(r.releases.back() - r.releases[s]) : 0.0;
    f.rate = span > 0 ? double(n - 1 - s) * kNanosPerSecond / span : 0.0;
    f.ratePasses = n > s + 1 ? n - 1 - s : 0;
    f.rateSpan = span / kNanosPerSecond;
    f.drawn = r.drawn;
    f.skipped = r.skipped;
    f.p50 = percentileMs(r.lateness, 0.50);
    f.p99 = percentileMs(r.lateness, 0.99);
    f.max = percentileMs(r.lateness, 1.0);
    f.latePasses = r.lateness.size();
    const double wall = double(r.wall) / kNanosPerSecond;
    f.cpuPercent = 100.0 * double(r.cpu) / double(r.wall);
    f.wakeUps = wall > 0 ? double(r.sleeps) / wall : 0.0;
    f.polls = wall > 0 ? double(r.polls) / wall : 0.0;
    f.cpuPerWakeUs = r.sleeps > 0 ? double(r.cpu) / 1000.0 / double(r.sleeps) : 0.0;
    // What the rest of the machine ran meanwhile: the figures hold for an idle machine only.
    const long long busy = r.machine1.busy - r.machine0.busy;
    const long long total = r.machine1.total - r.machine0.total;
    if (total > 0) {
        const double machine = double(busy) / double(total);
        const double ours = double(r.process1 - r.process0) / double(r.wall) / double(cores());
        f.otherLoad = 100.0 * std::max(0.0, machine - ours);
    }
    return f;
}

void report(const Result& r) {
    const Figures f = figuresOf(r);
    std::printf("%s\n", r.name.c_str());
    std::printf("  passes per second  %.3f  (%zu passes over %.3f s after the first second)\n",
                f.rate, f.ratePasses, f.rateSpan);
    std::printf("  drawn / skipped    %ld / %ld\n", f.drawn, f.skipped);
    std::printf("  lateness ms        p50 %.3f  p99 %.3f  max %.3f  (%zu passes)\n", f.p50, f.p99,
                f.max, f.latePasses);
    std::printf("  CPU                %.3f s user+system over %.3f s = %.2f %% of one core\n",
                double(r.cpu) / kNanosPerSecond, double(r.wall) / kNanosPerSecond, f.cpuPercent);
    std::printf("  sleeps per second  %.1f (of them 1 ms polls %.1f)   timer slack %ld ns\n",
                f.wakeUps, f.polls, r.slack);
    if (r.sleeps > 0) std::printf("  CPU per wake-up    %.1f us\n", f.cpuPerWakeUs);
    if (f.otherLoad >= 0) {
        std::printf("  other load         %.1f %% of the machine's %ld cores\n", f.otherLoad,
                    cores());
    }
    if (r.mismatches) std::printf("  SCHEDULE REPLAY MISMATCHES: %ld\n", r.mismatches);
}

// One line a pacer per round; the columns of the summary.
void reportLine(int round, const std::string& name, const Figures& f) {
    std::printf("%5d  %-52s %8.3f %5ld/%-3ld %7.3f %7.3f %7.2f %8.1f %7.1f\n", round, name.c_str(),
                f.rate, f.drawn, f.skipped, f.p99, f.max, f.cpuPercent, f.wakeUps, f.otherLoad);
}

struct Spread {
    double median, min, max;
};
Spread spreadOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const double median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
    return {median, v.front(), v.back()};
}

void printSpread(const char* what, const std::vector<double>& v, const char* format) {
    const Spread s = spreadOf(v);
    std::printf("    %-34s median ", what);
    std::printf(format, s.median);
    std::printf("  range ");
    std::printf(format, s.min);
    std::printf(" to ");
    std::printf(format, s.max);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    int rounds = 1;
    bool sequential = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sequential") == 0) {
            sequential = true;
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--rounds N] [--sequential]\n", argv[0]);
            return 2;
        }
    }
    if (!(seconds > 0.0) || rounds < 1) {
        std::fprintf(stderr, "--seconds needs a positive number, --rounds one or more\n");
        return 2;
    }

    double load[3] = {0, 0, 0};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf(
        "pacing at %u passes per second, %d round(s) of %.1f s, the pacers %s, load average "
        "%.2f %.2f %.2f\n",
        kRate, rounds, seconds, sequential ? "one after another" : "side by side in own threads",
        load[0], load[1], load[2]);
    std::printf(
        "lateness: the controller's passes from the first millisecond tick after their "
        "due time,\nthe reference pacers' from their own deadlines\n\n");

    // Side by side (the default) every pacer meets the same conditions: on a shared machine
    // the load changes from second to second. Each sleeps nearly all the time, so they hardly
    // disturb one another. Each round starts them in another order.
    const std::vector<std::function<Result()>> pacers = {
        [&] { return runController(seconds, true); },
        [&] { return runController(seconds, false); },
        [&] { return runAbsoluteDeadlines(seconds, true); },
        [&] { return runAbsoluteDeadlines(seconds, false); },
        [&] { return runFltkTimeout(seconds); },
    };
    constexpr size_t kOurs = 0, kAbsolute = 2;
    std::vector<std::vector<Figures>> figures(pacers.size());
    std::vector<std::string> names(pacers.size());
    long mismatches = 0;
    if (rounds > 1) {
        std::printf("%5s  %-52s %8s %9s %7s %7s %7s %8s %7s\n", "round", "pacer", "passes/s",
                    "drawn/skp", "p99 ms", "max ms", "CPU %", "wakes/s", "other%");
    }
    for (int round = 1; round <= rounds; ++round) {
        std::vector<Result> results(pacers.size());
        std::vector<std::thread> threads;
        for (size_t j = 0; j < pacers.size(); ++j) {
            const size_t i = (j + size_t(round - 1)) % pacers.size();
            threads.emplace_back([&, i] { results[i] = pacers[i](); });
            if (sequential) {
                threads.back().join();
                threads.pop_back();
            }
        }
        for (std::thread& t : threads) t.join();
        for (size_t i = 0; i < pacers.size(); ++i) {
            mismatches += results[i].mismatches;
            names[i] = results[i].name;
            figures[i].push_back(figuresOf(results[i]));
            if (rounds == 1) {
                report(results[i]);
            } else {
                reportLine(round, names[i], figures[i].back());
            }
        }
        if (rounds > 1) std::fflush(stdout);
    }

    if (rounds > 1) {
        std::printf("\nmedian and range over %d rounds\n", rounds);
        for (size_t i = 0; i < pacers.size(); ++i) {
            std::vector<double> rate, p99, cpu, wakes, polls, skipped;
            for (const Figures& f : figures[i]) {
                rate.push_back(f.rate);
                p99.push_back(f.p99);
                cpu.push_back(f.cpuPercent);
                wakes.push_back(f.wakeUps);
                polls.push_back(f.polls);
                skipped.push_back(double(f.skipped));
            }
            std::printf("  %s\n", names[i].c_str());
            printSpread("passes per second", rate, "%.3f");
            printSpread("skipped passes", skipped, "%.0f");
            printSpread("lateness p99 ms", p99, "%.3f");
            printSpread("CPU % of one core", cpu, "%.2f");
            printSpread("wake-ups per second", wakes, "%.1f");
            if (i < kAbsolute) printSpread("of them 1 ms polls per second", polls, "%.1f");
        }
        // The controller against the absolute-deadline pacer with the same timer slack, round
        // by round, so that both ratios are taken under the same load.
        std::vector<double> cpuRatio, p99Ratio, other;
        for (int r = 0; r < rounds; ++r) {
            const Figures& ours = figures[kOurs][size_t(r)];
            const Figures& ref = figures[kAbsolute][size_t(r)];
            cpuRatio.push_back(ref.cpuPercent > 0 ? ours.cpuPercent / ref.cpuPercent : 0.0);
            p99Ratio.push_back(ref.p99 > 0 ? ours.p99 / ref.p99 : 0.0);
            other.push_back(ours.otherLoad);
        }
        std::printf("  %s against %s\n", names[kOurs].c_str(), names[kAbsolute].c_str());
        printSpread("CPU ratio", cpuRatio, "%.2f");
        printSpread("lateness p99 ratio", p99Ratio, "%.2f");
        std::printf("  the rest of the machine\n");
        printSpread("other load % of all cores", other, "%.1f");
    }
    if (mismatches) std::printf("SCHEDULE REPLAY MISMATCHES: %ld\n", mismatches);
    return mismatches == 0 ? 0 : 1;
}
