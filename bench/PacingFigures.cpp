#include "bench/PacingFigures.h"

#include "bench/Percentile.h"

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kNanosPerMilli = 1000000;

}  // namespace

double passesPerSecond(const std::vector<int64_t>& r, size_t& counted, double& span) {
    const size_t n = r.size();
    size_t s = 0;
    while (s + 1 < n && r[s] - r.front() < kNanosPerSecond - kNanosPerMilli) ++s;
    span = n > s + 1 ? double(r.back() - r[s]) : 0.0;
    counted = n > s + 1 ? n - 1 - s : 0;
    return span > 0 ? double(counted) * kNanosPerSecond / span : 0.0;
}

double percentileMs(const std::vector<int64_t>& nanos, double p) {
    return percentile(std::vector<double>(nanos.begin(), nanos.end()), p) / kNanosPerMilli;
}
