#pragma once

#include "kit/fk_Light.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "world/World.h"

// The set-up steps around the world's own, free of the toolkit: the light before the world
// is built and, once the distance map is printed, the scene's hook-up and the camera.

// A parallel light at the origin shining toward (-1, -1, -1).
void setUpLight(fk_Model& light, fk_Light& shape);

// Background and blending, the camera, then the floor and the light entered after the
// world's models.
void enterIntoScene(fk_Scene& scene, fk_Model& camera, fk_Model& light, World& world);

// Camera straight above the floor's centre looking down, with -z up in the picture, at three
// times the floor's half-width: 60 above the demo's 40-unit floor, which it nearly fills.
void placeCamera(fk_Model& camera, const World& world);
