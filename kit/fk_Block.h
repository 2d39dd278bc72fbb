#pragma once

#include "kit/fk_Shape.h"

// A box of the given full edge lengths along the model's local x, y and z, centred on its origin.
class fk_Block : public fk_Shape {
  public:
    fk_Block(double sx, double sy, double sz) : fk_Shape(fk_ShapeType::Block), size_{sx, sy, sz} {}
    fk_Block() : fk_Block(1.0, 1.0, 1.0) {}
    void setSize(double sx, double sy, double sz) {
        size_[0] = sx;
        size_[1] = sy;
        size_[2] = sz;
    }
    double getSize(int axis) const { return size_[axis]; }

    // Leaves out the +y face, for a surface that stands in its place (a texture plane drawn as
    // a surface): one layer to fill where there would be two.
    void setTopOpen(bool open) { topOpen_ = open; }
    bool getTopOpen() const { return topOpen_; }

  private:
    double size_[3];
    bool topOpen_ = false;
};
