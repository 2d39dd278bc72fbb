#include <time.h>

#include "platform/TimerServices.h"

namespace {

class SystemTimerServices : public TimerServices {
  public:
    uint32_t timeGetTime() override {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
        return uint32_t(ms);
    }
    void Sleep(uint32_t milliseconds) override {
        timespec d{time_t(milliseconds / 1000u), long(milliseconds % 1000u) * 1000000L};
        while (nanosleep(&d, &d) != 0) {
        }
    }
    void timeBeginPeriod(uint32_t) override {}
    void timeEndPeriod(uint32_t) override {}
};

}  // namespace

TimerServices& systemTimerServices() {
    static SystemTimerServices services;
    return services;
}
