#include "bench/Percentile.h"

#include <algorithm>
#include <cstddef>

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Rounded up, but a p·n a rounding error above a whole number (0.99 · 100) keeps it.
    size_t rank = size_t(p * double(values.size()) + 0.999999);
    rank = std::min(std::max<size_t>(rank, 1), values.size());
    return values[rank - 1];
}
