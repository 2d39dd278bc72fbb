#pragma once

#include "kit/fk_Vector.h"

// Axis selector of the rotation about a line through a point.
enum fk_Axis { fk_X = 0, fk_Y = 1, fk_Z = 2 };

// A quarter turn, π/2 radians.
constexpr double fk_HalfPi = 1.5707963267948966;

// The placement of an object: a position and an orthonormal frame given by the
// direction vector (forward, local -z) and the up vector (local +y); local +x is
// direction × up. No object has a parent, so every value is a world value.
// A refused operation changes nothing and reports through fk_PutError.
class fk_MatrixAdmin {
  public:
    // Absolute move.
    void glMoveTo(const fk_Vector& p) { position_ = p; }
    void glMoveTo(double x, double y, double z) { glMoveTo(fk_Vector(x, y, z)); }
    // Relative move in global coordinates.
    void glTranslate(const fk_Vector& d) { position_ += d; }
    void glTranslate(double x, double y, double z) { glTranslate(fk_Vector(x, y, z)); }
    // Relative move in local coordinates: (0, 0, -s) moves s forward.
    void loTranslate(const fk_Vector& d);
    void loTranslate(double x, double y, double z) { loTranslate(fk_Vector(x, y, z)); }

    fk_Vector getPosition() const { return position_; }
    fk_Vector getVec() const { return direction_; }
    fk_Vector getUpvec() const { return up_; }
    fk_Vector getRightVec() const { return direction_ ^ up_; }

    // Turns the direction vector toward p, keeping the bank angle.
    bool glFocus(const fk_Vector& p);
    bool glFocus(double x, double y, double z) { return glFocus(fk_Vector(x, y, z)); }
    // Sets the up vector (made perpendicular to the direction, then normalised).
    bool glUpvec(const fk_Vector& u);
    bool glUpvec(double x, double y, double z) { return glUpvec(fk_Vector(x, y, z)); }
    // Rotates the position about the line through `origin` parallel to a world axis,
    // and turns the direction and up vectors with it. Right-handed, radians.
    bool glRotateWithVec(const fk_Vector& origin, fk_Axis axis, double theta);
    bool glRotateWithVec(double x, double y, double z, fk_Axis axis, double theta) {
        return glRotateWithVec(fk_Vector(x, y, z), axis, theta);
    }
    // The same about the line through a and b, directed from a to b.
    bool glRotateWithVec(const fk_Vector& a, const fk_Vector& b, double theta);
    // Absolute orientation from angles: local points turn by Ry(-head)·Rx(pitch)·Rz(-bank).
    void glAngle(double head, double pitch, double bank);

    // Uniform scale of the drawn shape about the origin of the model.
    bool setScale(double scale);
    double getScale() const { return scale_; }

  private:
    void rotateAbout(const fk_Vector& origin, const fk_Vector& unitAxis, double theta);
    double currentHeading() const;
    double currentBank(double heading) const;
    void setFrame(const fk_Vector& direction, double heading, double bank);

    fk_Vector position_{0.0, 0.0, 0.0};
    fk_Vector direction_{0.0, 0.0, -1.0};
    fk_Vector up_{0.0, 1.0, 0.0};
    double scale_ = 1.0;
};
