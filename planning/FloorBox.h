#pragma once

#include <array>

#include "planning/Layout.h"

// A box lying on the floor, given as a layout gives a wall or a zone: its centre, its lengths
// along x and z before the turn, and the turn in degrees counter-clockwise seen from above.
// It turns as the world turns a wall's model, so a zone and a wall of the same numbers cover
// the same cell centres.
class FloorBox {
  public:
    FloorBox(FloorPoint centre, double lengthX, double lengthZ, double turnDegrees);
    explicit FloorBox(const LayoutZone& zone)
        : FloorBox(zone.centre, zone.lengthX, zone.lengthZ, zone.turnDegrees) {}

    // True when (x, z) lies inside the box or on its edge, within the kit's 1e-6.
    bool holds(double x, double z) const;
    // The range of z where the line of the points (x, z) may pass within the box, widened for
    // rounding so that no point that holds() falls outside; false when the line misses it.
    bool spanAlongZ(double x, double* low, double* high) const;
    // The corners seen from above, going round.
    std::array<FloorPoint, 4> corners() const;

  private:
    FloorPoint centre_;
    double halfX_, halfZ_;
    // The box's own x and z axes on the floor, as (x, z).
    FloorPoint axisX_, axisZ_;
};
