/*
 * Tries growing precision until the text parses back to the same value.
 */
#include "explorer/layout_document/WrittenNumber.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string writtenNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[32];
    // Seventeen significant digits bring back any finite double, so the last try always fits.
    for (int digits = 6; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}
