#pragma once

#include <cstdio>
#include <ostream>

#include "app/DemoScene.h"
#include "app/FrameUpdate.h"
#include "app/Layout.h"
#include "kit/fk_Model.h"
#include "kit/fk_TexturePlane.h"
#include "tools/ExplorerDisplay.h"
#include "tools/FieldImage.h"
#include "tools/LiveViewer.h"
#include "tools/Race.h"
#include "tools/TrajectoryRecorder.h"

// One layout in the live view: the demo's scene built on it as the program builds its own, its
// plan (printed as the headless run prints it), the field on the floor, the race, and the
// demo's pass on it. A changed file makes a new stage; the window stays.
class LiveStage {
  public:
    // Builds, plans and shows the layout on `display`.
    LiveStage(const Layout& layout, ExplorerDisplay& display, const FieldLayers& layers,
              std::ostream& text, FILE* formatted);
    LiveStage(const LiveStage&) = delete;
    LiveStage& operator=(const LiveStage&) = delete;

    // The demo's pass (light, mouse camera, Enter's ball), then the race's.
    void pass(std::ostream& report);
    void startRace() { race_.start(); }
    void showLayers(const FieldLayers& layers);

    // Takes over the camera and the light of the stage shown before, so that a re-read file
    // does not move the view: the camera only if the floor has kept its size.
    void takeViewFrom(const LiveStage& before);

    const Layout& layout() const { return demo_.world.layout(); }
    const fk_Model& camera() const { return demo_.camera; }
    const Trajectories& plan() const { return plan_; }
    const Race& race() const { return race_; }
    MotionMode mode() const { return update_.mode(); }
    const fk_Model& ball() const { return demo_.world.startBall; }
    const fk_TexturePlane& field() const { return fieldShape_; }

  private:
    DemoScene<LiveViewer> demo_;
    Trajectories plan_;
    fk_TexturePlane fieldShape_;
    fk_Model field_;
    Race race_;
    FrameUpdate update_;
};
