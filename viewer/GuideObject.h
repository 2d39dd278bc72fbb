#pragma once

#include "kit/fk_Scene.h"

// Flag bits of GuideObject::addToScene.
enum GuideFlag {
    GUIDE_AXIS_X = 1,
    GUIDE_AXIS_Y = 2,
    GUIDE_AXIS_Z = 4,
    GUIDE_GRID_XZ = 8,
    GUIDE_GRID_XY = 16,
    GUIDE_GRID_YZ = 32,
};

// Coloured axis lines from the origin and square grids through it, one per coordinate plane.
class GuideObject {
  public:
    GuideObject();

    void setSpacing(double spacing);
    void setCellCount(int count);
    // Enters the models that the flag bits select into the scene.
    void addToScene(fk_Scene* scene, int flags);
};
