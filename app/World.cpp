#include "app/World.h"

#include "kit/fk_Material.h"

void World::build(fk_Scene& scene) {
    floor.setShape(&floorShape);
    floor.setMaterial(fk_Materials::Yellow);
    floor.glMoveTo(0.0, -0.51, 0.0);  // top face just below the plane of the grid lines

    for (int k = 0; k < 2; ++k) {
        walls[k].setShape(&wallShape);
        walls[k].setMaterial(fk_Materials::Red);
        scene.entryModel(&walls[k]);
        colliders[k].setSize(kWallLength, kWallHeight, kWallThickness);
        colliders[k].attach(&walls[k]);
    }
    // The colliders read their wall's placement at every query, so they follow these moves.
    walls[0].glTranslate(-2.5, 0.0, -2.5);
    walls[1].glRotateWithVec(0.0, 0.0, 0.0, fk_Y, fk_HalfPi);
    walls[1].glTranslate(12.5, 0.0, 2.5);

    startBall.setShape(&ballShape);
    startBall.setMaterial(fk_Materials::DarkGreen);
    startBall.setSmoothMode(true);
    startBall.glMoveTo(-12.5, 0.0, -12.5);
    scene.entryModel(&startBall);

    goalBall.setShape(&ballShape);
    goalBall.setMaterial(fk_Materials::Blue);
    goalBall.setSmoothMode(true);
    goalBall.glMoveTo(7.5, 0.0, 7.5);
    scene.entryModel(&goalBall);
}
