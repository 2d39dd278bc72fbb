#pragma once

#include <cstdint>

#include "kit/fk_Input.h"
#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"

// Turns mouse input into camera motion around a look-at point: right drag orbits,
// middle drag pans, the wheel and a left+right (or Shift+right) drag zoom.
// It polls the window's input queries and moves the camera with the kit's placement
// operations; it owns neither.
class TrackballCamera {
  public:
    TrackballCamera(fk_Input& window, fk_Model& camera);

    // Called once per updating pass, in this order: the three gestures share one previous
    // mouse position, so the first active gesture in this order takes the mouse motion.
    void updatePan();
    void updateZoom();
    void updateRotation();

    fk_Vector getLookAt() const { return lookAt_; }
    // For a trackball that takes over a camera placed by another one.
    void setLookAt(const fk_Vector& p) { lookAt_ = p; }

  private:
    // Wheel step per notch, and the nearest distance to lookAt a wheel step may reach.
    static constexpr double kWheelStep = 5.0;
    static constexpr double kMinWheelDistance = 5.0;

    bool isHeld(int button);
    void readMouse(int32_t* x, int32_t* y);
    // The gesture pattern: true when this update makes a drag step; false when the gesture
    // is idle or starts now (the start records the previous mouse position).
    bool dragStepDue(bool condition, bool* active);
    double distanceToLookAt() const;

    fk_Input& window_;
    fk_Model& camera_;
    fk_Vector lookAt_{0.0, 0.0, 0.0};
    int32_t mouseX_ = 0, mouseY_ = 0;
    int32_t prevMouseX_ = 0, prevMouseY_ = 0;
    bool rotating_ = false;
    bool zooming_ = false;
    bool panning_ = false;
    int rotateButton_ = fk_MOUSE3;  // also the button of the Shift zoom
    int zoomButtonA_ = fk_MOUSE1;
    int zoomButtonB_ = fk_MOUSE3;
    int panButton_ = fk_MOUSE2;
    bool insideOnly_ = false;     // buttons and positions count wherever the pointer is
    double moveScale_ = 10.0;     // pixels per world unit of pan or zoom drag
    double rotateScale_ = 200.0;  // pixels per radian
    double minZoomDistance_ = 1.0;
};
