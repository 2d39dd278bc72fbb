#include "collision/OrientedBox.h"

#include <cmath>

void OrientedBox::setSize(double sx, double sy, double sz) {
    half_[0] = 0.5 * sx;
    half_[1] = 0.5 * sy;
    half_[2] = 0.5 * sz;
}

bool OrientedBox::pushOutSphere(const fk_Vector& centre, double radius, fk_Vector* out) {
    *out = offsetTo(centre);
    const double length = out->dist();
    if (!(length < radius)) {  // also a miss when a value is not a number
        out->init();
        return false;
    }
    out->normalize();
    *out *= radius - length + kMargin;
    return true;
}
