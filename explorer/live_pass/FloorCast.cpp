/*
 * Turns a pixel into a ray from the camera's eye and returns the x and z at which it meets a
 * horizontal plane, or nothing when it cannot.
 */
#include "explorer/live_pass/FloorCast.h"

#include <cmath>

#include "kit/fk_Scene.h"

std::optional<FloorPoint> castOnPlane(const fk_Model& camera, int width, int height, int px, int py,
                                      double planeHeight) {
    if (width <= 0 || height <= 0) return std::nullopt;
    fk_Vector forward = camera.getVec(), up = camera.getUpvec();
    fk_Vector right = forward ^ up;
    // Fails when the view has no direction or runs parallel to the up vector.
    if (!forward.normalize() || !right.normalize()) return std::nullopt;
    up = right ^ forward;
    // The pixel in normalised device coordinates, as the projection maps the view onto them.
    const double tanHalf = std::tan(fk_Scene::fieldOfViewY(width, height) / 2.0);
    const double sx = (2.0 * px / width - 1.0) * tanHalf * double(width) / double(height);
    const double sy = (1.0 - 2.0 * py / height) * tanHalf;
    const fk_Vector ray = forward + sx * right + sy * up;
    const fk_Vector eye = camera.getPosition();
    if (std::fabs(ray.y) < 1e-12) return std::nullopt;
    const double t = (planeHeight - eye.y) / ray.y;
    // The plane lies behind the eye, or the eye is on it.
    if (t <= 0.0) return std::nullopt;
    return FloorPoint{eye.x + t * ray.x, eye.z + t * ray.z};
}
