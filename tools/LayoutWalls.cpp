/*
 * Gives each wall a box collider attached to a model of its own; both vectors get their full size
 * first, so the attached addresses stay valid.
 */
#include "tools/LayoutWalls.h"

#include "app/World.h"

LayoutWalls::LayoutWalls(const std::vector<LayoutWall>& walls)
    : models_(walls.size()), colliders_(walls.size()) {
    for (size_t k = 0; k < walls.size(); ++k) {
        const LayoutWall& wall = walls[k];
        colliders_[k].setSize(wall.lengthX, World::kWallHeight, wall.lengthZ);
        colliders_[k].attach(&models_[k]);
        // In quarter turns, so that 90 degrees is the demo's fk_HalfPi exactly.
        models_[k].glRotateWithVec(0.0, 0.0, 0.0, fk_Y, wall.turnDegrees / 90.0 * fk_HalfPi);
        // Moved after the turn, or the turn would swing the centre about the origin.
        models_[k].glTranslate(wall.centre.x, 0.0, wall.centre.z);
    }
}
