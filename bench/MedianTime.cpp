/*
 * Times a callable over and over and takes the median, the first run helping to decide how many
 * follow.
 */
#include "bench/MedianTime.h"

#include <chrono>
#include <vector>

#include "bench/Percentile.h"

double millisecondsOf(const std::function<void()>& run) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double medianMilliseconds(int repeats, const std::function<void()>& run) {
    std::vector<double> times{millisecondsOf(run)};
    double total = times[0];
    if (times[0] > 500.0) repeats = 3;
    // Short runs go on until they fill a second: at exactly 10 ms each, 100 are made and 99 kept.
    while (int(times.size()) < repeats || (total < 1000.0 && times.size() < 201)) {
        times.push_back(millisecondsOf(run));
        total += times.back();
    }
    if (times.size() % 2 == 0) times.pop_back();  // an odd count: the median is one of them
    return percentile(times, 0.5);
}
