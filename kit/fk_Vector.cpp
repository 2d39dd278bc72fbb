#include "kit/fk_Vector.h"

#include <cmath>

fk_Vector& fk_Vector::operator+=(const fk_Vector& v) {
    x += v.x, y += v.y, z += v.z;
    return *this;
}

fk_Vector& fk_Vector::operator-=(const fk_Vector& v) {
    x -= v.x, y -= v.y, z -= v.z;
    return *this;
}

fk_Vector& fk_Vector::operator*=(double s) {
    x *= s, y *= s, z *= s;
    return *this;
}

double fk_Vector::dist() const {
    return std::sqrt(dist2());
}

bool fk_Vector::normalize() {
    if (isZero()) return false;
    const double len = dist();
    x /= len, y /= len, z /= len;
    return true;
}

bool fk_Vector::operator==(const fk_Vector& v) const {
    return (v - *this).isZero();
}

fk_Vector operator+(const fk_Vector& a, const fk_Vector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

fk_Vector operator-(const fk_Vector& a, const fk_Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

fk_Vector operator*(double s, const fk_Vector& v) {
    return {s * v.x, s * v.y, s * v.z};
}
fk_Vector operator*(const fk_Vector& v, double s) {
    return s * v;
}

double operator*(const fk_Vector& a, const fk_Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

fk_Vector operator^(const fk_Vector& a, const fk_Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
