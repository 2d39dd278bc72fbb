#pragma once

// Three doubles, copied by value. The zero and equality tests and normalisation
// share one tolerance on squared lengths, so a length below 1e-6 counts as nothing.
class fk_Vector {
  public:
    static constexpr double kSquaredEpsilon = 1e-12;

    double x = 0.0, y = 0.0, z = 0.0;

    constexpr fk_Vector() = default;
    constexpr fk_Vector(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    void set(double x_, double y_, double z_) { x = x_, y = y_, z = z_; }
    void init() { x = y = z = 0.0; }

    fk_Vector operator-() const { return {-x, -y, -z}; }
    fk_Vector& operator+=(const fk_Vector& v) {
        x += v.x, y += v.y, z += v.z;
        return *this;
    }
    fk_Vector& operator-=(const fk_Vector& v) {
        x -= v.x, y -= v.y, z -= v.z;
        return *this;
    }
    fk_Vector& operator*=(double s) {
        x *= s, y *= s, z *= s;
        return *this;
    }

    double dist2() const { return x * x + y * y + z * z; }
    double dist() const;

    // Divides by the length; refuses (and leaves the vector alone) when the length is below 1e-6.
    bool normalize();
    bool isZero() const { return dist2() < kSquaredEpsilon; }

    // Equal when the two points lie within 1e-6 of each other (not per component).
    bool operator==(const fk_Vector& v) const;
    bool operator!=(const fk_Vector& v) const { return !(*this == v); }
};

// Inline: the planners call them for every cell near a wall.
inline fk_Vector operator+(const fk_Vector& a, const fk_Vector& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline fk_Vector operator-(const fk_Vector& a, const fk_Vector& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline fk_Vector operator*(double s, const fk_Vector& v) {
    return {s * v.x, s * v.y, s * v.z};
}
inline fk_Vector operator*(const fk_Vector& v, double s) {
    return s * v;
}
// Dot product.
inline double operator*(const fk_Vector& a, const fk_Vector& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Cross product a × b (right-handed).
inline fk_Vector operator^(const fk_Vector& a, const fk_Vector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
