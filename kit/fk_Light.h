#pragma once

#include "kit/fk_Shape.h"

enum fk_LightType { FK_PARALLEL_LIGHT = 0 };

// A light shape; a model showing it is a light. A parallel light shines along the
// model's direction vector and has no position of its own.
class fk_Light : public fk_Shape {
  public:
    explicit fk_Light(fk_LightType kind = FK_PARALLEL_LIGHT)
        : fk_Shape(fk_ShapeType::Light), kind_(kind) {}
    fk_LightType getLightType() const { return kind_; }

  private:
    fk_LightType kind_;
};
