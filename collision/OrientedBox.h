#pragma once

#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"

// A box-shaped collision volume that follows the placement of one model: centre at the
// model's position, axes along its local x, y, z. The frame is read afresh at every query,
// so the box follows the model also after it is attached.
class OrientedBox {
  public:
    OrientedBox() = default;

    // Full edge lengths along axes 0, 1 and 2 (the model's local x, y and z).
    void setSize(double sx, double sy, double sz);
    // The model to follow (not owned; null detaches).
    void attach(fk_Model* model) { model_ = model; }

    // Vector from p to the nearest point of the box; zero when p lies inside or on it.
    // Without a model every point counts as inside.
    fk_Vector offsetTo(fk_Vector p);
    // True when the sphere overlaps the box; out then points from the centre toward the
    // box, as long as the overlap plus 1e-8. On a miss out is zero.
    bool pushOutSphere(const fk_Vector& centre, double radius, fk_Vector* out);

  private:
    bool refreshFrame();

    double half_[3] = {0.0, 0.0, 0.0};
    fk_Model* model_ = nullptr;
    fk_Vector centre_;
    fk_Vector axis_[3];
};
