#pragma once

#include "kit/fk_Material.h"
#include "kit/fk_MatrixAdmin.h"
#include "kit/fk_Shape.h"

// A placed object showing a shape (held by reference) in its own copy of a material.
class fk_Model : public fk_MatrixAdmin {
  public:
    void setShape(fk_Shape* shape) { shape_ = shape; }
    fk_Shape* getShape() const { return shape_; }

    void setMaterial(const fk_Material& material) { material_ = material; }
    const fk_Material& getMaterial() const { return material_; }

    // true: faces are shaded per vertex; false (default): flat.
    void setSmoothMode(bool smooth) { smooth_ = smooth; }
    bool getSmoothMode() const { return smooth_; }

    // Colour of line shapes; without one, lines take the material's ambient grey.
    void setLineColor(float r, float g, float b) {
        lineColor_ = {r, g, b, 1.0f};
        hasLineColor_ = true;
    }
    fk_Color getLineColor() const { return hasLineColor_ ? lineColor_ : material_.getAmbient(); }

    // Taken only above 1e-8.
    void setWidth(double width) {
        if (width > 1e-8) width_ = width;
    }
    double getWidth() const { return width_; }

  private:
    fk_Shape* shape_ = nullptr;
    fk_Material material_;
    bool smooth_ = false;
    fk_Color lineColor_;
    bool hasLineColor_ = false;
    double width_ = 1.0;
};
