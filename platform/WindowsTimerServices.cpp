/*
 * Forwards the timer calls to the Windows functions of the same names, through one shared object.
 */
#include "platform/WindowsTimerServices.h"

// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

uint32_t WindowsTimerServices::timeGetTime() {
    // Without the leading :: the method would call itself without end.
    return ::timeGetTime();
}

void WindowsTimerServices::Sleep(uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

void WindowsTimerServices::timeBeginPeriod(uint32_t milliseconds) {
    if (::timeBeginPeriod(milliseconds) == TIMERR_NOERROR) ++requests_;
}

void WindowsTimerServices::timeEndPeriod(uint32_t milliseconds) {
    if (requests_ == 0) return;
    // A refused release stays counted, so a later call can still pass it on.
    if (::timeEndPeriod(milliseconds) == TIMERR_NOERROR) --requests_;
}

TimerServices& systemTimerServices() {
    static WindowsTimerServices services;
    return services;
}
