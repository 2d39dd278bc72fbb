#include "bench/RecordingTimer.h"

uint32_t RecordingTimer::timeGetTime() {
    const uint32_t t = system_.timeGetTime();
    readings.push_back(t);
    return t;
}

void RecordingTimer::Sleep(uint32_t ms) {
    ++sleeps;
    system_.Sleep(ms);
}

void RecordingTimer::timeBeginPeriod(uint32_t ms) {
    system_.timeBeginPeriod(ms);
}

void RecordingTimer::timeEndPeriod(uint32_t ms) {
    system_.timeEndPeriod(ms);
}
