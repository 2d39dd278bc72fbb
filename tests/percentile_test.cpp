// The benchmarks' nearest-rank percentile, at the ranks where rounding could pick a neighbour.

#include "bench/Percentile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PercentileTest, NearestRankIsAlwaysOneOfTheValues) {
    std::vector<double> hundred;
    for (int k = 100; k >= 1; --k) hundred.push_back(k);  // unsorted on purpose
    struct Case {
        std::vector<double> values;
        double p, expected;
    } cases[] = {
        {hundred, 0.99, 99.0},  // 0.99 · 100 is a hair above 99 in doubles
        {hundred, 0.50, 50.0}, {hundred, 1.0, 100.0},    {hundred, 0.001, 1.0},
        {{3, 1, 2}, 0.5, 2.0}, {{3, 1, 2, 4}, 0.5, 2.0}, {{7}, 0.99, 7.0},
        {{}, 0.5, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percentile(c.values, c.p), c.expected) << c.values.size() << " values, p " << c.p;
    }
}

}  // namespace
