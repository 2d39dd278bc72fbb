#include "collision/OrientedBox.h"

#include <cmath>

void OrientedBox::setSize(double sx, double sy, double sz) {
    half_[0] = 0.5 * sx;
    half_[1] = 0.5 * sy;
    half_[2] = 0.5 * sz;
}

bool OrientedBox::refreshFrame() {
    if (model_ == nullptr) return false;
    centre_ = model_->getPosition();
    axis_[2] = model_->getVec();
    axis_[1] = model_->getUpvec();
    axis_[0] = axis_[1] ^ axis_[2];
    return true;
}

fk_Vector OrientedBox::offsetTo(fk_Vector p) {
    fk_Vector r;
    if (!refreshFrame()) return r;
    for (int i = 0; i < 3; ++i) {
        const double h = half_[i];
        if (h < kMargin) continue;  // too thin to bound anything along this axis
        const double t = ((p - centre_) * axis_[i]) / h;
        const double a = std::fabs(t);
        if (a > 1.0) r += ((a / t) * (1.0 - a) * (h + kMargin)) * axis_[i];
    }
    return r;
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
