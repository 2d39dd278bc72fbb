#pragma once

#include "kit/fk_Shape.h"

// A sphere centred on the model's origin, poles on local y: 2n latitude bands, 4n segments.
class fk_Sphere : public fk_Shape {
  public:
    fk_Sphere(int division, double radius)
        : fk_Shape(fk_ShapeType::Sphere), division_(division), radius_(radius) {}
    int getDivision() const { return division_; }
    double getRadius() const { return radius_; }

  private:
    int division_;
    double radius_;
};
