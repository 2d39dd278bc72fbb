#include "planning/GridGeometry.h"

#include <cmath>

fk_Vector GridGeometry::cellCenter(int32_t i, int32_t j) const {
    const double o = indexOffset(), half = cellSize / 2.0;
    return {(double(i) - o) * cellSize - half, 0.0, (double(j) - o) * cellSize - half};
}

int32_t GridGeometry::cellIndexOf(double c) const {
    const double index = (c + cellSize) / cellSize + indexOffset();
    // Converting a value outside int's range (or NaN) would be undefined; it is off the grid.
    if (!(std::fabs(index) < 1e6)) return -1;
    return int32_t(index);
}
