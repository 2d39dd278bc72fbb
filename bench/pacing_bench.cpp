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
#include <string>
#include <thread>
#include <vector>

#include "bench/ControllerRun.h"
#include "bench/PacingFigures.h"
#include "bench/PacingRecord.h"
#include "bench/RecordingTimer.h"

namespace {

constexpr uint32_t kRate = ControllerRun::kRate;
constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerMilli = 1000000;

// The clock the system timer services count in; ControllerRun::nowNanos() reads it too.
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
    PacingRecord record;
    long sleeps = 0;
    long polls = 0;  // of the sleeps, the 1 ms polls
    long slack = 0;  // timer slack while pacing
    int64_t cpu = 0;
    // The machine's and this process's CPU counters when the pacer started and stopped.
    MachineCpu machine0, machine1;
    int64_t process0 = 0, process1 = 0;
    int64_t thread0 = 0;
};

void startCounters(Result& res) {
    res.slack = timerSlackNanos();
    res.machine0 = machineCpu();
    res.process0 = cpuNanos(RUSAGE_SELF);
    res.thread0 = cpuNanos();
}
void stopCounters(Result& res) {
    res.cpu = cpuNanos() - res.thread0;
    res.machine1 = machineCpu();
    res.process1 = cpuNanos(RUSAGE_SELF);
}

// Start of the millisecond tick at which the clock first reads t: the clock is the
// monotonic one in whole milliseconds, so its ticks begin on whole milliseconds. The current
// moment restores the bits above 32.
int64_t tickStart(uint32_t t) {
    const int64_t nowMs = nowNanos() / kNanosPerMilli;
    const int64_t ms = nowMs - int64_t(uint32_t(uint32_t(nowMs) - t));
    return ms * kNanosPerMilli;
}

// The controller on the system timer services; each thread holds its own 1 ms request (the
// timer slack of the thread that paces), as the demo's single pacing thread would.
Result runController(double seconds, bool deadlineSleep) {
    Result res;
    res.name = deadlineSleep ? "FrameRateController, deadline sleep"
                             : "FrameRateController, Sleep(1) polling only";
    RecordingTimer timer(deadlineSleep);
    ControllerRun run;
    run.started = [&] { startCounters(res); };
    run.stopped = [&] { stopCounters(res); };
    run.tickStart = tickStart;
    res.record = run.run(timer, seconds);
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
    PacingRecord& rec = res.record;
    const long saved = timerSlackNanos();
    if (minimalSlack) prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    startCounters(res);
    const int64_t t0 = nowNanos();
    const int64_t end = t0 + int64_t(seconds * kNanosPerSecond);
    for (int64_t k = 1;; ++k) {
        const int64_t d = deadline(t0, k);
        const timespec at{time_t(d / kNanosPerSecond), long(d % kNanosPerSecond)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
        ++res.sleeps;
        const int64_t t = nowNanos();
        rec.releases.push_back(t);
        rec.lateness.push_back(t - d);
        ++rec.drawn;
        if (t >= end) break;
    }
    rec.wall = nowNanos() - t0;
    stopCounters(res);
    if (saved > 0) prctl(PR_SET_TIMERSLACK, (unsigned long)saved, 0, 0, 0);
    return res;
}

struct FltkLoop {
    PacingRecord* rec;
    int64_t t0;
    int64_t end;
    int64_t k = 0;
    bool done = false;
};

void fltkTick(void* data) {
    auto* loop = static_cast<FltkLoop*>(data);
    const int64_t t = nowNanos();
    ++loop->k;
    loop->rec->releases.push_back(t);
    loop->rec->lateness.push_back(t - deadline(loop->t0, loop->k));
    ++loop->rec->drawn;
    if (t >= loop->end) {
        loop->done = true;
        return;
    }
    Fl::repeat_timeout(1.0 / kRate, fltkTick, data);
}

Result runFltkTimeout(double seconds) {
    Result res;
    res.name = "Fl::repeat_timeout(1/60)";
    startCounters(res);
    FltkLoop loop{&res.record, nowNanos(), 0};
    loop.end = loop.t0 + int64_t(seconds * kNanosPerSecond);
    Fl::add_timeout(1.0 / kRate, fltkTick, &loop);
    // The timeout bounds each wait; the cap only shortens the wait after the last pass.
    while (!loop.done) Fl::wait(0.05);
    res.record.wall = nowNanos() - loop.t0;
    stopCounters(res);
    res.sleeps = long(loop.k);
    return res;
}

long cores() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? n : 1;
}

// The figures of one pacer in one run: those both pacing benchmarks give, and the CPU.
struct Figures {
    PacingFigures pacing;
    double cpuPercent = 0;  // of one core
    double wakeUps = 0;     // sleeps per second
    double polls = 0;       // of them, 1 ms polls per second
    double cpuPerWakeUs = 0;
    double otherLoad = -1;  // percent of the machine used by other processes meanwhile
};

Figures figuresOf(const Result& r) {
    Figures f;
    f.pacing = PacingFigures::of(r.record);
    const int64_t wallNanos = r.record.wall;
    const double wall = double(wallNanos) / kNanosPerSecond;
    f.cpuPercent = 100.0 * double(r.cpu) / double(wallNanos);
    f.wakeUps = wall > 0 ? double(r.sleeps) / wall : 0.0;
    f.polls = wall > 0 ? double(r.polls) / wall : 0.0;
    f.cpuPerWakeUs = r.sleeps > 0 ? double(r.cpu) / 1000.0 / double(r.sleeps) : 0.0;
    // What the rest of the machine ran meanwhile: the figures hold for an idle machine only.
    const long long busy = r.machine1.busy - r.machine0.busy;
    const long long total = r.machine1.total - r.machine0.total;
    if (total > 0) {
        const double machine = double(busy) / double(total);
        const double ours = double(r.process1 - r.process0) / double(wallNanos) / double(cores());
        f.otherLoad = 100.0 * std::max(0.0, machine - ours);
    }
    return f;
}

void report(const Result& r, const Figures& f) {
    std::printf("%s\n", r.name.c_str());
    f.pacing.print();
    std::printf("  CPU                %.3f s user+system over %.3f s = %.2f %% of one core\n",
                double(r.cpu) / kNanosPerSecond, double(r.record.wall) / kNanosPerSecond,
                f.cpuPercent);
    std::printf("  sleeps per second  %.1f (of them 1 ms polls %.1f)   timer slack %ld ns\n",
                f.wakeUps, f.polls, r.slack);
    if (r.sleeps > 0) std::printf("  CPU per wake-up    %.1f us\n", f.cpuPerWakeUs);
    if (f.otherLoad >= 0) {
        std::printf("  other load         %.1f %% of the machine's %ld cores\n", f.otherLoad,
                    cores());
    }
    if (r.record.mismatches) {
        std::printf("  SCHEDULE REPLAY MISMATCHES: %ld\n", r.record.mismatches);
    }
}

// One line a pacer per round; the columns of the summary.
void reportLine(int round, const std::string& name, const Figures& f) {
    std::printf("%5d  %-52s %8.3f %5ld/%-3ld %7.3f %7.3f %7.2f %8.1f %7.1f\n", round, name.c_str(),
                f.pacing.rate, f.pacing.drawn, f.pacing.skipped, f.pacing.p99, f.pacing.max,
                f.cpuPercent, f.wakeUps, f.otherLoad);
}

// The median (of an even count, the mean of the middle two) and the range of a few rounds.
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

struct Options {
    double seconds = 10.0;
    int rounds = 1;
    bool sequential = false;
};

// False, with a message, when the command line is not understood.
bool readOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            o.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            o.rounds = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--sequential") == 0) {
            o.sequential = true;
        } else {
            std::fprintf(stderr, "usage: %s [--seconds S] [--rounds N] [--sequential]\n", argv[0]);
            return false;
        }
    }
    if (!(o.seconds > 0.0) || o.rounds < 1) {
        std::fprintf(stderr, "--seconds needs a positive number, --rounds one or more\n");
        return false;
    }
    return true;
}

void printHeader(const Options& o) {
    double load[3] = {0, 0, 0};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
        std::fclose(f);
    }
    std::printf(
        "pacing at %u passes per second, %d round(s) of %.1f s, the pacers %s, load average "
        "%.2f %.2f %.2f\n",
        kRate, o.rounds, o.seconds,
        o.sequential ? "one after another" : "side by side in own threads", load[0], load[1],
        load[2]);
    std::printf(
        "lateness: the controller's passes from the first millisecond tick after their "
        "due time,\nthe reference pacers' from their own deadlines\n\n");
    if (o.rounds > 1) {
        std::printf("%5s  %-52s %8s %9s %7s %7s %7s %8s %7s\n", "round", "pacer", "passes/s",
                    "drawn/skp", "p99 ms", "max ms", "CPU %", "wakes/s", "other%");
    }
}

// The pacers in the order they report; the summary compares the first against the third.
constexpr size_t kOurs = 0, kAbsolute = 2, kPacers = 5;

// What the rounds gave: each pacer's name and its figures round by round.
struct Rounds {
    std::vector<std::string> names = std::vector<std::string>(kPacers);
    std::vector<std::vector<Figures>> figures = std::vector<std::vector<Figures>>(kPacers);
    long mismatches = 0;
};

// Side by side (the default) every pacer meets the same conditions: on a shared machine the
// load changes from second to second. Each sleeps nearly all the time, so they hardly disturb
// one another. Each round starts them in another order. With one round every pacer's figures
// are printed in full, with more one line each.
Rounds runRounds(const Options& o) {
    const double seconds = o.seconds;
    const std::function<Result()> pacers[kPacers] = {
        [=] { return runController(seconds, true); },
        [=] { return runController(seconds, false); },
        [=] { return runAbsoluteDeadlines(seconds, true); },
        [=] { return runAbsoluteDeadlines(seconds, false); },
        [=] { return runFltkTimeout(seconds); },
    };
    Rounds out;
    for (int round = 1; round <= o.rounds; ++round) {
        std::vector<Result> results(kPacers);
        std::vector<std::thread> threads;
        for (size_t j = 0; j < kPacers; ++j) {
            const size_t i = (j + size_t(round - 1)) % kPacers;
            threads.emplace_back([&, i] { results[i] = pacers[i](); });
            if (o.sequential) {
                threads.back().join();
                threads.pop_back();
            }
        }
        for (std::thread& t : threads) t.join();
        for (size_t i = 0; i < kPacers; ++i) {
            out.mismatches += results[i].record.mismatches;
            out.names[i] = results[i].name;
            out.figures[i].push_back(figuresOf(results[i]));
            if (o.rounds == 1) {
                report(results[i], out.figures[i].back());
            } else {
                reportLine(round, out.names[i], out.figures[i].back());
            }
        }
        if (o.rounds > 1) std::fflush(stdout);
    }
    return out;
}

// Every figure's median and range over the rounds, and the controller against the
// absolute-deadline pacer with the same timer slack.
void printSummary(const Rounds& r, int rounds) {
    std::printf("\nmedian and range over %d rounds\n", rounds);
    for (size_t i = 0; i < kPacers; ++i) {
        std::vector<double> rate, p99, cpu, wakes, polls, skipped;
        for (const Figures& f : r.figures[i]) {
            rate.push_back(f.pacing.rate);
            p99.push_back(f.pacing.p99);
            cpu.push_back(f.cpuPercent);
            wakes.push_back(f.wakeUps);
            polls.push_back(f.polls);
            skipped.push_back(double(f.pacing.skipped));
        }
        std::printf("  %s\n", r.names[i].c_str());
        printSpread("passes per second", rate, "%.3f");
        printSpread("skipped passes", skipped, "%.0f");
        printSpread("lateness p99 ms", p99, "%.3f");
        printSpread("CPU % of one core", cpu, "%.2f");
        printSpread("wake-ups per second", wakes, "%.1f");
        if (i < kAbsolute) printSpread("of them 1 ms polls per second", polls, "%.1f");
    }
    // Round by round, so that both ratios are taken under the same load.
    std::vector<double> cpuRatio, p99Ratio, other;
    for (int k = 0; k < rounds; ++k) {
        const Figures& ours = r.figures[kOurs][size_t(k)];
        const Figures& ref = r.figures[kAbsolute][size_t(k)];
        cpuRatio.push_back(ref.cpuPercent > 0 ? ours.cpuPercent / ref.cpuPercent : 0.0);
        p99Ratio.push_back(ref.pacing.p99 > 0 ? ours.pacing.p99 / ref.pacing.p99 : 0.0);
        other.push_back(ours.otherLoad);
    }
    std::printf("  %s against %s\n", r.names[kOurs].c_str(), r.names[kAbsolute].c_str());
    printSpread("CPU ratio", cpuRatio, "%.2f");
    printSpread("lateness p99 ratio", p99Ratio, "%.2f");
    std::printf("  the rest of the machine\n");
    printSpread("other load % of all cores", other, "%.1f");
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!readOptions(argc, argv, options)) return 2;
    printHeader(options);
    const Rounds rounds = runRounds(options);
    if (options.rounds > 1) printSummary(rounds, options.rounds);
    if (rounds.mismatches) std::printf("SCHEDULE REPLAY MISMATCHES: %ld\n", rounds.mismatches);
    return rounds.mismatches == 0 ? 0 : 1;
}
