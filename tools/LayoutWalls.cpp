#include "tools/LayoutWalls.h"

#include <cmath>

LayoutWalls::LayoutWalls(const std::vector<LayoutWall>& walls)
    : models_(walls.size()), colliders_(walls.size()) {
    for (size_t k = 0; k < walls.size(); ++k) {
        const LayoutWall& wall = walls[k];
        colliders_[k].setSize(wall.lengthX, kWallHeight, wall.lengthZ);
        colliders_[k].attach(&models_[k]);
        // As the degrees are written: 90 gives the demo's 1.5707963267948966 exactly.
        models_[k].glRotateWithVec(0.0, 0.0, 0.0, fk_Y, wall.turnDegrees / 180.0 * M_PI);
        models_[k].glTranslate(wall.centre.x, 0.0, wall.centre.z);
    }
}
