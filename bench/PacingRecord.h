#pragma once

#include <cstdint>
#include <vector>

// What one pacer did over a run, in nanoseconds of the monotonic clock.
struct PacingRecord {
    std::vector<int64_t> releases;  // the moment each pass began running
    std::vector<int64_t> lateness;  // per released pass, from the earliest moment allowed
    long drawn = 0;
    long skipped = 0;
    long mismatches = 0;  // passes whose clock readings the schedule replay could not explain
    int64_t wall = 0;     // from the start of pacing to the last pass
};
