#include "viewer/TrackballCamera.h"

TrackballCamera::TrackballCamera(fk_Input& window, fk_Model& camera)
    : window_(window), camera_(camera) {}

bool TrackballCamera::isHeld(int button) {
    return window_.getMouseStatus(static_cast<fk_MouseButton>(button), insideOnly_);
}

void TrackballCamera::readMouse(int32_t* x, int32_t* y) {
    int ix = *x, iy = *y;
    window_.getMousePosition(&ix, &iy, insideOnly_);
    *x = ix;
    *y = iy;
}

bool TrackballCamera::dragStepDue(bool condition, bool* active) {
    if (!condition) {
        *active = false;
        return false;
    }
    if (!*active) {
        // The gesture starts where the pointer is now, so its first update moves nothing.
        readMouse(&prevMouseX_, &prevMouseY_);
        *active = true;
        return false;
    }
    return true;
}

double TrackballCamera::distanceToLookAt() const {
    return (lookAt_ - camera_.getPosition()).dist();
}

void TrackballCamera::updatePan() {
    if (!dragStepDue(isHeld(panButton_), &panning_)) return;
    const fk_Vector start = camera_.getPosition();
    readMouse(&mouseX_, &mouseY_);
    const double dx = static_cast<double>(mouseX_ - prevMouseX_);
    const double dy = static_cast<double>(mouseY_ - prevMouseY_);
    // The scene follows the pointer: a drag to the right moves the camera to its left.
    camera_.loTranslate(-dx / moveScale_, dy / moveScale_, 0.0);
    // The point moves with the camera, so it stays on the view axis.
    lookAt_ += camera_.getPosition() - start;
    prevMouseX_ = mouseX_;
    prevMouseY_ = mouseY_;
}

void TrackballCamera::updateZoom() {
    const fk_Vector start = camera_.getPosition();
    const bool shift = window_.getSpecialKeyStatus(FK_SHIFT_L, false) ||
                       window_.getSpecialKeyStatus(FK_SHIFT_R, false);

    // A notch toward the user moves the camera backward; a step that ends nearer than the
    // wheel limit is taken back. Only the distance after the move counts.
    const int notches = window_.getMouseWheelStatus();
    camera_.loTranslate(0.0, 0.0, kWheelStep * notches);
    if (distanceToLookAt() < kMinWheelDistance) camera_.glMoveTo(start);

    const bool condition =
        (isHeld(zoomButtonB_) && isHeld(zoomButtonA_)) || (isHeld(rotateButton_) && shift);
    if (!dragStepDue(condition, &zooming_)) return;
    readMouse(&mouseX_, &mouseY_);
    // Down or left moves backward, up or right forward.
    const double step = static_cast<double>(mouseY_ - prevMouseY_) / moveScale_ +
                        static_cast<double>(prevMouseX_ - mouseX_) / moveScale_;
    camera_.loTranslate(0.0, 0.0, step);
    // Back to where this update began, which also takes back its wheel step.
    if (distanceToLookAt() < minZoomDistance_) camera_.glMoveTo(start);
    prevMouseX_ = mouseX_;
    prevMouseY_ = mouseY_;
}

void TrackballCamera::updateRotation() {
    if (!dragStepDue(isHeld(rotateButton_), &rotating_)) return;
    readMouse(&mouseX_, &mouseY_);
    // Yaw about the vertical through lookAt: a drag to the right turns clockwise from above.
    const double yaw = static_cast<double>(prevMouseX_ - mouseX_) / rotateScale_;
    camera_.glRotateWithVec(lookAt_, fk_Y, yaw);
    // Pitch about the camera's own right direction after the yaw, so the camera can pass
    // over the top with its up vector turning along; a drag downward lifts it toward its up.
    const double pitch = static_cast<double>(prevMouseY_ - mouseY_) / rotateScale_;
    const fk_Vector right = camera_.getVec() ^ camera_.getUpvec();
    camera_.glRotateWithVec(lookAt_, lookAt_ + right, pitch);
    prevMouseX_ = mouseX_;
    prevMouseY_ = mouseY_;
}
