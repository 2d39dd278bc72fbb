#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The figures both pacing benchmarks report, from nanosecond times.

// Passes per second from the first pass released a second or more after the first pass: the
// controller's first period holds one interval fewer (its first pass anchors the schedule and
// the next is due at the second step), which is start-up, not pace. `counted` receives the
// passes and `span` the nanoseconds the rate was taken over.
double passesPerSecond(const std::vector<int64_t>& releases, size_t& counted, double& span);

// The p-th quantile (0 < p <= 1) of nanosecond values by nearest rank, in milliseconds.
double percentileMs(const std::vector<int64_t>& nanos, double p);
