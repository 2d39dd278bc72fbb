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

    // The fewest pixels between two guide lines on screen: closer lines would cover the field.
    static constexpr double kMinGuidePx = 6.0;

    // Every how many cells a guide line is drawn when a cell is `cellPx` pixels wide on
    // screen: 1, 8, 64 … so that the lines stand at least kMinGuidePx apart.
    static int32_t guideStep(double cellPx) {
        int32_t step = 1;
        while (step < (1 << 24) && step * cellPx < kMinGuidePx) step *= 8;
        return step;
    }

    // The guide's lines on the edges of the layout's cells, every `step` cells counted from the
    // floor's centre, reaching as far as the demo's (20 cells) or beyond a larger grid. The
    // lines are made again only when something changed.
    void fitGuide(int32_t cells, double cellSize, int32_t step = 1) {
        const int32_t even = cells % 2 == 0 ? cells : cells + 1;
        const int32_t reach = even > 20 ? even : 20;
        int32_t count = (reach + step - 1) / step;
        count += count % 2;  // centred: as many lines each side
        if (guide.getSpacing() != cellSize * step) guide.setSpacing(cellSize * step);
        if (guide.getCellCount() != count) guide.setCellCount(count);
        const double shift = cells % 2 == 0 ? 0.0 : cellSize / 2.0;
        guide.moveGridXZ(shift, shift);
        shownStep = step;
    }

    void hookUp(fk_Scene& scene) {
        guide.addToScene(&scene, GUIDE_GRID_XZ);
        display.showScene(&scene);
    }

    ExplorerDisplay& display;
    GuideObject guide;
    TrackballCamera trackball;
    int32_t shownStep = 1;  // every how many cells the guide draws a line
};
