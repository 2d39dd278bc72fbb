#pragma once

#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Window.h"
#include "loop/FrameRateController.h"
#include "viewer/GuideObject.h"
#include "viewer/TrackballCamera.h"

// The program's viewer within its DemoScene: the kit window filling the top-level window (an
// fk_Window or a subclass, such as a timed one), the frame-rate controller, the guide grid and
// the mouse camera, in the program's order of creation.
template <class View = fk_Window>
struct DemoWindow {
    explicit DemoWindow(fk_Model& camera) : trackball(view, camera) {}

    View view{0, 0, 512, 512, "FK Window"};
    FrameRateController pacer{60, true};
    GuideObject guide;
    TrackballCamera trackball;

    // The guide's floor grid, then the scene handed to the kit window.
    void hookUp(fk_Scene& scene) {
        guide.addToScene(&scene, GUIDE_GRID_XZ);
        view.setScene(&scene);
    }
};
