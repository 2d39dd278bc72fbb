#include "viewer/FrameRateController.h"

// Placeholder until the pacing lands: draws every pass without waiting.
FrameRateController::FrameRateController(uint32_t targetRate, bool skipEnabled,
                                         TimerServices& timer)
    : timer_(timer), interval_(float(1000.0 / double(targetRate))), skipEnabled_(skipEnabled) {
    timer_.timeBeginPeriod(1);
}

FrameRateController::~FrameRateController() {
    timer_.timeEndPeriod(1);
}

void FrameRateController::waitForNextFrame() {
    timer_.Sleep(16);
    drawFlag_ = true;
}
