#include "explorer/layout_document/EditSnap.h"

#include <cmath>

namespace {

constexpr int32_t kMostDecimals = 4;

// The decimal places that write `v` exactly to within rounding, or -1 beyond kMostDecimals.
int32_t decimalsOf(double v) {
    double scale = 1.0;
    for (int32_t d = 0; d <= kMostDecimals; ++d, scale *= 10.0) {
        const double scaled = v * scale;
        if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::fmax(1.0, scaled)) return d;
    }
    return -1;
}

// `units` steps of `step`, as the double nearest the short decimal: a correctly rounded
// division by an exact power of ten gives it.
double multiple(double units, double step, int32_t decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(units * step * scale) / scale + 0.0;  // + 0.0: no -0 written
}

}  // namespace

EditSnap::EditSnap(double cellSize) : step_(cellSize / 4.0), decimals_(decimalsOf(step_)) {
    if (step_ > kMostQuarter || decimals_ < 0 || step_ <= 0.0) {
        step_ = kFineStep;
        decimals_ = 1;
    }
}

double EditSnap::position(double v) const {
    return multiple(std::round(v / step_), step_, decimals_);
}

double EditSnap::degrees(double d) const {
    return std::round(d / kTurnStepDegrees) * kTurnStepDegrees;
}
