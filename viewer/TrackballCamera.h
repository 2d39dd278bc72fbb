#pragma once

#include "kit/fk_Input.h"
#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"

// Turns mouse input into camera motion around a look-at point: right drag orbits,
// middle drag pans, the wheel and a left+right (or Shift+right) drag zoom.
class TrackballCamera {
  public:
    TrackballCamera(fk_Input& window, fk_Model& camera);

    // Called once per updating pass, in this order.
    void updatePan();
    void updateZoom();
    void updateRotation();

    fk_Vector getLookAt() const { return lookAt_; }

  private:
    fk_Input& window_;
    fk_Model& camera_;
    fk_Vector lookAt_;
};
