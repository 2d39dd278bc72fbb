#include "kit/fk_MatrixAdmin.h"

#include <cmath>

#include "kit/fk_Error.h"

namespace {

const char* const kClass = "fk_MatrixAdmin";
const char* const kZeroVector = "Zero-Vector Defined.";
constexpr double kParallelCosine = 0.99999999;
constexpr double kSmallestScale = 1e-8;

fk_Vector worldAxis(fk_Axis axis) {
    switch (axis) {
        case fk_X:
            return {1.0, 0.0, 0.0};
        case fk_Y:
            return {0.0, 1.0, 0.0};
        default:
            return {0.0, 0.0, 1.0};
    }
}

// Rodrigues' rotation of v about a unit axis.
fk_Vector rotate(const fk_Vector& v, const fk_Vector& k, double c, double s) {
    return c * v + s * (k ^ v) + ((1.0 - c) * (k * v)) * k;
}

// The horizontal part of a unit direction, the cosine of its pitch.
double horizontalLength(const fk_Vector& d) {
    return std::sqrt(d.x * d.x + d.z * d.z);
}

bool isVertical(const fk_Vector& d) {
    return d.x * d.x + d.z * d.z < fk_Vector::kSquaredEpsilon;
}

// Up vector of bank 0 for a unit direction: in the vertical plane through the direction,
// pointing upward. A vertical direction has no plane of its own; the heading gives it.
fk_Vector naturalUp(const fk_Vector& d, double heading) {
    if (isVertical(d)) return {-d.y * std::sin(heading), 0.0, d.y * std::cos(heading)};
    const double h = horizontalLength(d);
    return {-d.y * d.x / h, h, -d.y * d.z / h};
}

}  // namespace

void fk_MatrixAdmin::loTranslate(const fk_Vector& d) {
    position_ += d.x * getRightVec() + d.y * up_ - d.z * direction_;
}

double fk_MatrixAdmin::currentHeading() const {
    if (!isVertical(direction_)) return std::atan2(direction_.x, -direction_.z);
    // Looking straight up or down, the up vector carries the heading (bank taken as 0).
    const double s = direction_.y < 0.0 ? -1.0 : 1.0;
    return std::atan2(-up_.x * s, up_.z * s);
}

double fk_MatrixAdmin::currentBank(double heading) const {
    if (isVertical(direction_)) return 0.0;
    const fk_Vector u0 = naturalUp(direction_, heading);
    const fk_Vector r0 = direction_ ^ u0;
    return std::atan2(up_ * r0, up_ * u0);
}

void fk_MatrixAdmin::setFrame(const fk_Vector& direction, double heading, double bank) {
    const fk_Vector u0 = naturalUp(direction, heading);
    const fk_Vector r0 = direction ^ u0;
    fk_Vector up = std::cos(bank) * u0 + std::sin(bank) * r0;
    up -= (up * direction) * direction;  // keep the frame orthonormal against rounding
    up.normalize();
    direction_ = direction;
    up_ = up;
}

bool fk_MatrixAdmin::glFocus(const fk_Vector& p) {
    fk_Vector d = p - position_;
    if (!d.normalize()) {
        fk_PutError(kClass, "glFocus", kZeroVector);
        return false;
    }
    const double heading = currentHeading();
    const double bank = currentBank(heading);
    // Straight up or down the new direction has no heading of its own: keep the old one.
    const double newHeading = isVertical(d) ? heading : std::atan2(d.x, -d.z);
    setFrame(d, newHeading, bank);
    return true;
}

bool fk_MatrixAdmin::glUpvec(const fk_Vector& u) {
    fk_Vector n = u;
    if (!n.normalize()) {
        fk_PutError(kClass, "glUpvec", kZeroVector);
        return false;
    }
    const double c = n * direction_;
    if (std::fabs(c) > kParallelCosine) {
        fk_PutError(kClass, "glUpvec", "Up Vector Parallel Error.");
        return false;
    }
    n -= c * direction_;
    n.normalize();
    up_ = n;
    return true;
}

void fk_MatrixAdmin::rotateAbout(const fk_Vector& origin, const fk_Vector& k, double theta) {
    const double c = std::cos(theta), s = std::sin(theta);
    position_ = origin + rotate(position_ - origin, k, c, s);
    fk_Vector d = rotate(direction_, k, c, s);
    fk_Vector u = rotate(up_, k, c, s);
    // Re-orthonormalise so that thousands of small turns do not let the frame drift.
    d.normalize();
    u -= (u * d) * d;
    u.normalize();
    direction_ = d;
    up_ = u;
}

bool fk_MatrixAdmin::glRotateWithVec(const fk_Vector& origin, fk_Axis axis, double theta) {
    rotateAbout(origin, worldAxis(axis), theta);
    return true;
}

bool fk_MatrixAdmin::glRotateWithVec(const fk_Vector& a, const fk_Vector& b, double theta) {
    fk_Vector k = b - a;
    if (!k.normalize()) {
        fk_PutError(kClass, "glRotateWithVec", kZeroVector);
        return false;
    }
    rotateAbout(a, k, theta);
    return true;
}

void fk_MatrixAdmin::glAngle(double head, double pitch, double bank) {
    const double cp = std::cos(pitch), sp = std::sin(pitch);
    const double ch = std::cos(head), sh = std::sin(head);
    const fk_Vector u0(-sp * sh, cp, sp * ch);
    const fk_Vector r0(ch, 0.0, sh);
    direction_ = fk_Vector(cp * sh, sp, -cp * ch);
    up_ = std::cos(bank) * u0 + std::sin(bank) * r0;
}

bool fk_MatrixAdmin::setScale(double scale) {
    if (std::fabs(scale) < kSmallestScale) {
        fk_PutError(kClass, "setScale", "Zero Scale Error.");
        return false;
    }
    scale_ = scale;
    return true;
}
