#pragma once

#include "collision/OrientedBox.h"
#include "kit/fk_Block.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Sphere.h"

// The floor, the two walls of the L with their colliders, and the two balls, declared in
// the order the program creates them (and so destroyed in reverse).
struct World {
    static constexpr double kBallRadius = 2.0;
    // Full edge lengths of each wall along its local x, y and z, for its shape and collider.
    static constexpr double kWallLength = 25.0, kWallHeight = 5.0, kWallThickness = 5.0;

    fk_Block floorShape{40.0, 1.0, 40.0};
    fk_Model floor;
    fk_Block wallShape{kWallLength, kWallHeight, kWallThickness};  // shared by both walls
    fk_Model walls[2];
    OrientedBox colliders[2];             // collider k follows wall k
    fk_Sphere ballShape{4, kBallRadius};  // shared by both balls
    fk_Model startBall;
    fk_Model goalBall;

    // Gives every model its shape and material, places them, and enters the walls and
    // balls into the scene. The predefined materials must be initialised.
    void build(fk_Scene& scene);
};
