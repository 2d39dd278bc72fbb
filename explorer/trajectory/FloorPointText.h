#pragma once

#include <string>

#include "kit/fk_Vector.h"

// A floor point as the report and the plot write it, "(x, z)", each coordinate as `coordinate`
// writes it: two decimals on the console, the plot's own numbers in the picture.
template <class Coordinate>
std::string floorPointText(const fk_Vector& p, Coordinate coordinate) {
    return "(" + coordinate(p.x) + ", " + coordinate(p.z) + ")";
}
