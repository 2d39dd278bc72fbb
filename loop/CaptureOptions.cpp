/*
 * Splits a command line into the capture's two options and everything else. One pass collects the
 * raw option values and stops at a repeated option or a missing value; only then are the pairing,
 * the file name and the count judged. The result is filled in last, so it stays empty on every
 * failure.
 */
#include "loop/CaptureOptions.h"

#include <limits>

namespace {

// A count of world updates: decimal digits only, so "-1", "+1", "1e3" and "" are refused.
bool readCount(const std::string& text, std::uint64_t& count) {
    if (text.empty()) return false;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tested before multiplying, because the unsigned product would wrap silently: at
        // 1844674407370955161 a further digit 5 just reaches the maximum, while 6 is refused.
        if (count > (kMax - digit) / 10) return false;
        count = count * 10 + digit;
    }
    return true;
}

}  // namespace

bool takeCaptureOptions(int argc, const char* const* argv, std::optional<CaptureOptions>& options,
                        std::vector<const char*>& rest, std::string& problem) {
    options.reset();
    rest.assign(argv, argv + (argc > 0 ? 1 : 0));
    const char* path = nullptr;
    const char* after = nullptr;
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a != "--capture" && a != "--after") {
            rest.push_back(argv[k]);
            continue;
        }
        // Null means not given yet; the reference lets one assignment serve both options.
        const char*& value = a == "--capture" ? path : after;
        if (value != nullptr) {
            problem = a + " is given twice";
            return false;
        }
        if (k + 1 == argc) {
            problem = a == "--capture" ? "--capture needs a file name (FILE.ppm)"
                                       : "--after needs a number of world updates";
            return false;
        }
        // The next argument is taken whatever it looks like: "--capture --after" makes "--after"
        // the file name.
        value = argv[++k];
    }
    if (path == nullptr && after == nullptr) return true;
    if (path == nullptr) {
        problem = "--after is given without --capture FILE.ppm";
        return false;
    }
    if (*path == '\0') {
        problem = "--capture needs a file name (FILE.ppm)";
        return false;
    }
    if (after == nullptr) {
        problem = "--capture needs --after N, the number of world updates before the picture";
        return false;
    }
    std::uint64_t count = 0;
    if (!readCount(after, count)) {
        problem = std::string("--after needs a number of world updates (0 or more), not \"") +
                  after + "\"";
        return false;
    }
    options = CaptureOptions{path, count};
    return true;
}
