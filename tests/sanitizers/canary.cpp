// Commits the one fault named on its command line, so that the sanitized build can show that a
// fault of each kind is reported and ends the program with the exit code the tests look for.
// With no argument it does nothing wrong and ends normally.

#include <climits>
#include <cstring>

namespace {

// Volatile, so that the compiler can neither drop the allocations nor fold the arithmetic.
int* volatile sink = nullptr;
volatile int big = INT_MAX;

}  // namespace

int main(int argc, char** argv) {
    const char* fault = argc > 1 ? argv[1] : "";
    if (std::strcmp(fault, "leak") == 0) {
        sink = new int[16];
        sink = nullptr;  // the last pointer to it is gone
    } else if (std::strcmp(fault, "use-after-free") == 0) {
        sink = new int(1);
        delete sink;
        return *sink;
    } else if (std::strcmp(fault, "overflow") == 0) {
        big = big + 1;
    }
    return 0;
}
