#pragma once

#include <optional>

#include "kit/fk_Model.h"
#include "planning/Layout.h"

// Where the line of sight through a pixel of the view meets the horizontal plane at `height`:
// the camera's perspective (the scene's field of view, the window's aspect) undone without
// OpenGL, so that the pass can turn the pointer into floor points headless. Pixels count from
// the view's top-left corner, y downward, as the input queries give them. Nothing when the
// line runs parallel to the plane or meets it behind the camera.
std::optional<FloorPoint> castOnPlane(const fk_Model& camera, int width, int height, int px, int py,
                                      double planeHeight);
