#pragma once

#include "explorer/live_pass/ExplorerDisplay.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "viewer/GuideObject.h"
#include "viewer/TrackballCamera.h"

// The viewer of one layout's DemoScene in the live view: the guide grid and the mouse camera
// on a window that outlives the layout, as DemoWindow has them on its own.
struct StageViewer {
    StageViewer(fk_Model& camera, ExplorerDisplay& display)
        : display(display), trackball(display.input(), camera) {}

    // The guide's lines on the edges of the layout's cells, reaching as far as the demo's
    // (20 cells) or beyond a larger grid.
    void fitGuide(int32_t cells, double cellSize) {
        const int32_t even = cells % 2 == 0 ? cells : cells + 1;
        guide.setSpacing(cellSize);
        guide.setCellCount(even > 20 ? even : 20);
        const double shift = cells % 2 == 0 ? 0.0 : cellSize / 2.0;
        guide.moveGridXZ(shift, shift);
    }

    void hookUp(fk_Scene& scene) {
        guide.addToScene(&scene, GUIDE_GRID_XZ);
        display.showScene(&scene);
    }

    ExplorerDisplay& display;
    GuideObject guide;
    TrackballCamera trackball;
};
