#include "planning/FloorBox.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A face point counts as on the box within this, as the kit's zero test counts an offset.
constexpr double kOnEdge = 1e-6;

}  // namespace

FloorBox::FloorBox(FloorPoint centre, double lengthX, double lengthZ, double turnDegrees)
    : centre_(centre), halfX_(lengthX / 2.0), halfZ_(lengthZ / 2.0) {
    // The world turns a wall about +y by turn/90 quarter turns: its x axis goes to
    // (cos, -sin) and its z axis to (sin, cos) on the floor.
    const double a = turnDegrees / 90.0 * (std::acos(-1.0) / 2.0);
    const double c = std::cos(a), s = std::sin(a);
    axisX_ = {c, -s};
    axisZ_ = {s, c};
}

bool FloorBox::holds(double x, double z) const {
    const double dx = x - centre_.x, dz = z - centre_.z;
    return std::fabs(dx * axisX_.x + dz * axisX_.z) <= halfX_ + kOnEdge &&
           std::fabs(dx * axisZ_.x + dz * axisZ_.z) <= halfZ_ + kOnEdge;
}

bool FloorBox::spanAlongZ(double x, double* low, double* high) const {
    *low = -std::numeric_limits<double>::infinity();
    *high = std::numeric_limits<double>::infinity();
    for (const auto& [axis, half] : {std::pair{axisX_, halfX_}, std::pair{axisZ_, halfZ_}}) {
        const double known = (x - centre_.x) * axis.x;
        const double reach = half + kOnEdge + 1e-9 * (half + std::fabs(known));
        if (axis.z == 0.0) {
            if (!(std::fabs(known) <= reach)) return false;
            continue;
        }
        double from = centre_.z + (-reach - known) / axis.z;
        double to = centre_.z + (reach - known) / axis.z;
        if (from > to) std::swap(from, to);
        const double slack = 1e-9 * (std::fabs(from) + std::fabs(to));
        *low = std::fmax(*low, from - slack);
        *high = std::fmin(*high, to + slack);
    }
    return *low <= *high;
}

std::array<FloorPoint, 4> FloorBox::corners() const {
    const FloorPoint across{halfX_ * axisX_.x, halfX_ * axisX_.z};
    const FloorPoint along{halfZ_ * axisZ_.x, halfZ_ * axisZ_.z};
    const FloorPoint& c = centre_;
    return {{{c.x - across.x - along.x, c.z - across.z - along.z},
             {c.x + across.x - along.x, c.z + across.z - along.z},
             {c.x + across.x + along.x, c.z + across.z + along.z},
             {c.x - across.x + along.x, c.z - across.z + along.z}}};
}
