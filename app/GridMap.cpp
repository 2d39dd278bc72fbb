#include "app/GridMap.h"

#include <cmath>

fk_Vector cellCenter(int32_t i, int32_t j) {
    return {(double(i) - 3.0) * 5.0 - 2.5, 0.0, (double(j) - 3.0) * 5.0 - 2.5};
}

int32_t cellIndexOf(double c) {
    const double index = (c + 5.0) / 5.0 + 3.0;
    // Converting a value outside int's range (or NaN) would be undefined; it is off the grid.
    if (!(std::fabs(index) < 1e6)) return -1;
    return int32_t(index);
}
