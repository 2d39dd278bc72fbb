/*
 * Measures, normalises and compares vectors, the last two through isZero().
 */
#include "kit/fk_Vector.h"

#include <cmath>

double fk_Vector::dist() const {
    return std::sqrt(dist2());
}

bool fk_Vector::normalize() {
    // Keeps the divisions below from a zero length.
    if (isZero()) return false;
    const double len = dist();
    x /= len, y /= len, z /= len;
    return true;
}

bool fk_Vector::operator==(const fk_Vector& v) const {
    return (v - *this).isZero();
}
