#pragma once

#include <vector>

// The p-th quantile (0 < p <= 1) of the values by the nearest-rank definition: the
// ⌈p·n⌉-th smallest of the n values, never interpolated, so it is always one of them; p = 1
// gives the maximum. No values give 0.
double percentile(std::vector<double> values, double p);
