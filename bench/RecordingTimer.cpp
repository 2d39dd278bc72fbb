/*
 * Passes calls on to the system timer services, logging clock readings and counting wake-ups on
 * the way. The log grows until its user clears it.
 */
#include "bench/RecordingTimer.h"

RecordingTimer::RecordingTimer(bool deadlineSleep) : deadlineSleep_(deadlineSleep) {}

uint32_t RecordingTimer::timeGetTime() {
    const uint32_t t = system_.timeGetTime();
    readings.push_back(t);
    return t;
}

void RecordingTimer::Sleep(uint32_t ms) {
    ++sleeps;
    ++polls;
    system_.Sleep(ms);
}

bool RecordingTimer::sleepUntil(uint32_t tick) {
    if (!deadlineSleep_) return false;
    const bool slept = system_.sleepUntil(tick);  // declined where the platform has none
    // A declined sleep is no wake-up, so it leaves the counters alone.
    if (slept) ++sleeps;
    return slept;
}

void RecordingTimer::timeBeginPeriod(uint32_t ms) {
    system_.timeBeginPeriod(ms);
}

void RecordingTimer::timeEndPeriod(uint32_t ms) {
    system_.timeEndPeriod(ms);
}
