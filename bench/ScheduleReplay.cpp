/*
 * Recovers a controller's schedule by consuming its clock readings in order, one call's worth at a
 * time. The period start and pass count carry over between calls, so no call may be left out.
 */
#include "bench/ScheduleReplay.h"

#include <cstddef>

namespace {

bool after(uint32_t now, uint32_t t) {
    // The signed difference keeps the order across a clock wrap: 2 is after 0xFFFFFFFE by 4.
    return int32_t(now - t) > 0;
}

}  // namespace

ScheduleReplay::ScheduleReplay(uint32_t rate, bool skip)
    : interval_(float(1000.0 / double(rate))), skip_(skip) {}

uint32_t ScheduleReplay::at(uint32_t k) const {
    return uint32_t(int64_t(double(interval_) * double(k) + double(start_)));
}

ScheduleReplay::Pass ScheduleReplay::replay(const std::vector<uint32_t>& r) {
    Pass pass;
    size_t i = 0;
    auto next = [&](uint32_t& out) {
        if (i >= r.size()) return pass.ok = false;
        out = r[i++];
        return true;
    };
    uint32_t now = 0;
    ++counter_;
    if (first_) {
        first_ = false;
        pass.first = true;
        next(start_);
    } else {
        // With skipping on, this test uses up one reading even when the pass is then drawn.
        if (skip_ && next(now) && after(now, at(counter_ + 1))) {
            pass.drawn = false;
        } else {
            pass.release = at(counter_);
            do {
                if (!next(now)) break;
            } while (!after(now, pass.release));
        }
        uint32_t check = 0;
        // A second after the period start, one more reading becomes the new start and the count
        // begins again.
        if (next(check) && uint32_t(check - start_) >= 1000u) {
            next(start_);
            counter_ = 0;
        }
    }
    if (i != r.size()) pass.ok = false;
    return pass;
}
