#pragma once

#include <vector>

#include "kit/fk_Shape.h"
#include "kit/fk_Vector.h"

// Line segments added one by one; drawn unlit in the model's line colour.
class fk_Line : public fk_Shape {
  public:
    struct Segment {
        fk_Vector a, b;
    };

    fk_Line() : fk_Shape(fk_ShapeType::Line) {}

    void pushLine(const fk_Vector& a, const fk_Vector& b) { segments_.push_back({a, b}); }
    // Empties the shape. With `clearPalette` the per-segment colours go too, so every
    // segment is drawn in its model's colour (this kit keeps no palette, so it always is).
    void allClear(bool clearPalette = true) {
        (void)clearPalette;
        segments_.clear();
    }
    const std::vector<Segment>& getSegments() const { return segments_; }

  private:
    std::vector<Segment> segments_;
};
