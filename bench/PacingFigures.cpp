/*
 * Reduces a pacing record to a rate, pass counts and lateness percentiles, and prints them. The
 * rate leaves out the start of the run, while the other figures cover the whole record.
 */
#include "bench/PacingFigures.h"

#include <cstdio>
#include <vector>

#include "bench/Percentile.h"

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerMilli = 1000000;

double percentileMs(const std::vector<int64_t>& nanos, double p) {
    return percentile(std::vector<double>(nanos.begin(), nanos.end()), p) / kNanosPerMilli;
}

}  // namespace

PacingFigures PacingFigures::of(const PacingRecord& record) {
    PacingFigures f;
    const std::vector<int64_t>& r = record.releases;
    const size_t n = r.size();
    // s becomes the first pass at least 999 ms after the first one; the millisecond of slack
    // admits a pass released just short of the second. In a shorter run it stops at the last pass,
    // and the rate is 0.
    size_t s = 0;
    while (s + 1 < n && r[s] - r.front() < kNanosPerSecond - kNanosPerMilli) ++s;
    const double span = n > s + 1 ? double(r.back() - r[s]) : 0.0;
    // Intervals are counted, not releases: with 121 passes and s = 60 there are 60.
    f.ratePasses = n > s + 1 ? n - 1 - s : 0;
    f.rate = span > 0 ? double(f.ratePasses) * kNanosPerSecond / span : 0.0;
    f.rateSpan = span / kNanosPerSecond;
    f.drawn = record.drawn;
    f.skipped = record.skipped;
    f.p50 = percentileMs(record.lateness, 0.50);
    f.p99 = percentileMs(record.lateness, 0.99);
    f.max = percentileMs(record.lateness, 1.0);
    f.latePasses = record.lateness.size();
    return f;
}

void PacingFigures::print() const {
    std::printf("  passes per second  %.3f  (%zu passes over %.3f s after the first second)\n",
                rate, ratePasses, rateSpan);
    std::printf("  drawn / skipped    %ld / %ld\n", drawn, skipped);
    std::printf("  lateness ms        p50 %.3f  p99 %.3f  max %.3f  (%zu passes)\n", p50, p99, max,
                latePasses);
}
