#pragma once

#include <functional>

// The wall-clock time of one call of `run`, in milliseconds.
double millisecondsOf(const std::function<void()>& run);

// The median of at least `repeats` runs, more while they add up to under a second (at most
// 201: a median less moved by other work on a shared machine), or of three when the first
// already takes over half a second.
double medianMilliseconds(int repeats, const std::function<void()>& run);
