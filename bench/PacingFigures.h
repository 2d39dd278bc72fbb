#pragma once

#include <cstddef>

#include "bench/PacingRecord.h"

// The figures both pacing benchmarks report of a pacer: its rate, drawn and skipped passes,
// and how late passes were released.
struct PacingFigures {
    // Passes per second from the first pass released a second or more after the first pass:
    // the controller's first period holds one interval fewer (its first pass anchors the
    // schedule and the next is due at the second step), which is start-up, not pace.
    double rate = 0;
    size_t ratePasses = 0;  // the passes the rate counts
    double rateSpan = 0;    // the seconds it was taken over
    long drawn = 0, skipped = 0;
    double p50 = 0, p99 = 0, max = 0;  // lateness, ms, by nearest rank
    size_t latePasses = 0;

    static PacingFigures of(const PacingRecord& record);

    // Three lines: rate, drawn and skipped, lateness.
    void print() const;
};
