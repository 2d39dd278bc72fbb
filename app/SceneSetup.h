#pragma once

#include "app/World.h"
#include "kit/fk_Light.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Window.h"
#include "viewer/GuideObject.h"

// The set-up steps around the world's own: the light before it is built, and, once the
// distance map is printed, the scene's hook-up to the camera, the floor, the light, the guide
// grid and the window. Shared by the program and the drawing benchmark.

// A parallel light at the origin shining toward (-1, -1, -1).
void setUpLight(fk_Model& light, fk_Light& shape);

// Background, blending, camera above the origin looking down with -z up in the picture, the
// floor and the light entered after the world's models, then the guide's floor grid.
void hookUpScene(fk_Scene& scene, fk_Model& camera, fk_Model& light, World& world,
                 GuideObject& guide, fk_Window& view);
