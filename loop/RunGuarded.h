#pragma once

#include <functional>
#include <ostream>

// Runs the program and returns its exit code. An exception that leaves it (an allocation
// failure during the set-up, say) has unwound the program's objects by the time it is caught
// here; it is then reported as one line on `err` and the exit code is 1.
int runGuarded(const std::function<int()>& program, std::ostream& err);
