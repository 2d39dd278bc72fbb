#pragma once

#include <array>

#include "kit/fk_Line.h"
#include "kit/fk_Model.h"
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
// The grid is built once in its own XZ plane and shown by three models turned into the XZ, XY
// and YZ planes; models scale the unit-spaced lines, so the spacing never rebuilds them.
class GuideObject {
  public:
    GuideObject();
    // The models refer to this object's own shapes, so a copy would show the original's lines.
    GuideObject(const GuideObject&) = delete;
    GuideObject& operator=(const GuideObject&) = delete;

    // Distance between grid lines; values below 1e-8 are ignored.
    void setSpacing(double spacing);
    // Cells per side; values below 1 are ignored.
    void setCellCount(int count);
    // Moves the XZ grid's centre off the origin, so that its lines can fall on the edges of an
    // odd number of cells centred on the origin.
    void moveGridXZ(double x, double z) { gridModels_[0].glMoveTo(x, 0.0, z); }
    // Enters the models that the flag bits select into the scene.
    void addToScene(fk_Scene* scene, int flags);

    int getCellCount() const { return cellCount_; }
    double getSpacing() const { return spacing_; }
    const fk_Line& getGridLines() const { return gridLines_; }
    // k = 0, 1, 2: the grid in the XZ, XY, YZ plane.
    const fk_Model& getGridModel(int k) const { return gridModels_[k]; }
    // k = 0, 1, 2: the X, Y, Z axis.
    const fk_Model& getAxisModel(int k) const { return axisModels_[k]; }

  private:
    // Order matters: every model is destroyed before the shape it shows.
    fk_Line gridLines_;
    std::array<fk_Model, 3> gridModels_;
    std::array<fk_Line, 3> axisLines_;
    std::array<fk_Model, 3> axisModels_;
    int cellCount_;
    double spacing_;
};
