#pragma once

#include <cmath>
#include <vector>

#include "kit/fk_Model.h"

// What a window draws: models in display order, lights, a camera and a background.
// Nothing is owned; every model must outlive the drawing of the scene.
class fk_Scene {
  public:
    // A model showing a light joins the light list, any other the end of the display list.
    // A model entered again moves to the end: never listed twice.
    void entryModel(fk_Model* model);
    void entryCamera(fk_Model* camera) { camera_ = camera; }
    fk_Model* getCamera() const { return camera_; }

    const std::vector<fk_Model*>& getDisplayList() const { return displayList_; }
    const std::vector<fk_Model*>& getLightList() const { return lightList_; }

    void setBGColor(float r, float g, float b) { background_ = {r, g, b, 1.0f}; }
    fk_Color getBGColor() const { return background_; }

    // Alpha blending with source alpha and one minus source alpha.
    void setBlendStatus(bool on) { blend_ = on; }
    bool getBlendStatus() const { return blend_; }

    // The default perspective; the aspect is the drawing window's.
    static constexpr double kFieldOfViewY = 0.6981317007977318;  // 40 degrees
    // The vertical field of view of a drawing `width` × `height`: kFieldOfViewY, or on a
    // drawing taller than wide the angle that spans kFieldOfViewY across, so that what a square
    // drawing frames stays in view whichever way a window is stretched.
    static double fieldOfViewY(int width, int height) {
        if (width <= 0 || height <= width) return kFieldOfViewY;
        return 2.0 * std::atan(std::tan(kFieldOfViewY / 2.0) * double(height) / double(width));
    }
    static constexpr double kNear = 1.0;
    static constexpr double kFar = 6000.0;

    // The depth range drawn, kNear to kFar unless set. A view from far above a large floor
    // moves the near plane out, so that the depth buffer still tells apart the layers lying
    // a hundredth of a unit over one another.
    void setClipping(double nearZ, double farZ) {
        near_ = nearZ;
        far_ = farZ;
    }
    double getNear() const { return near_; }
    double getFar() const { return far_; }

  private:
    std::vector<fk_Model*> displayList_;
    std::vector<fk_Model*> lightList_;
    fk_Model* camera_ = nullptr;
    fk_Color background_{0.0f, 0.0f, 0.0f, 1.0f};
    bool blend_ = false;
    double near_ = kNear, far_ = kFar;
};
