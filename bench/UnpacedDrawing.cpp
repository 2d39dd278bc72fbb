/*
 * Measures drawing cost by redrawing a window with no wait between passes. The same pass loop runs
 * twice, first as warm-up and then between two snapshots of wall time, process CPU time and the
 * summed draw() time. Timers add to that sum in both runs, so only the differences count.
 */
#include "bench/UnpacedDrawing.h"

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>

namespace {

constexpr double kWarmUpSeconds = 2.0;

double drawCallSeconds = 0.0;  // summed by DrawCallTimer

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double wallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// User plus system time over all threads, so it can outrun the wall clock: two busy threads use 2
// s in one second.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Passes until the wall clock reaches `end`; every pass redraws, so every pass draws.
long passesUntil(Fl_Gl_Window& view, double end, const std::function<void()>& update) {
    long passes = 0;
    while (wallSeconds() < end) {
        view.redraw();
        // This call carries out the redraw just requested; 0 means no window is left, and the pass
        // goes uncounted.
        if (Fl::check() == 0) break;
        update();
        ++passes;
    }
    return passes;
}

}  // namespace

void drawUnpaced(Fl_Gl_Window& view, double seconds, const std::function<void()>& update) {
    passesUntil(view, wallSeconds() + kWarmUpSeconds, update);
    const double wall0 = wallSeconds(), cpu0 = cpuSeconds(), calls0 = drawCallSeconds;
    const long drawings = passesUntil(view, wall0 + seconds, update);
    // Measured again because the last pass can run beyond the requested end.
    const double wall = wallSeconds() - wall0, cpu = cpuSeconds() - cpu0;
    const double calls = drawCallSeconds - calls0;
    std::printf(
        "unpaced: %ld drawings in %.1f s, %.1f a second, CPU %.3f ms a drawing, "
        "in draw() %.4f ms\n",
        drawings, wall, drawings / wall, 1e3 * cpu / double(drawings),
        1e3 * calls / double(drawings));
}

DrawCallTimer::DrawCallTimer() : start_(threadCpuSeconds()) {}

DrawCallTimer::~DrawCallTimer() {
    drawCallSeconds += threadCpuSeconds() - start_;
}
