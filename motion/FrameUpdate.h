#pragma once

#include "kit/fk_Input.h"
#include "kit/fk_Model.h"
#include "motion/MotionMode.h"
#include "planning/GridSpan.h"
#include "viewer/TrackballCamera.h"
#include "world/World.h"

// The world update of one pass of the frame loop, free of the toolkit: tests drive it with
// scripted input. The pass turns the light, lets the camera follow the mouse, moves the
// ball by its mode and steps the mode on a rising edge of Enter.
class FrameUpdate {
  public:
    static constexpr double kLightTurn = 0.01;  // radians per pass about the vertical axis

    // `grid` holds the world's planned distances, of any size.
    FrameUpdate(fk_Model& light, TrackballCamera& camera, World& world, ConstGridView grid,
                fk_Input& input)
        : light_(light), camera_(camera), world_(world), grid_(grid), input_(input) {}

    void run();

    MotionMode mode() const { return mode_; }
    // What an update hands on to one of another world that replaces it: the mode, and Enter's
    // state, so that a held Enter does not step the mode again.
    struct Handover {
        MotionMode mode = MotionMode::kRest;
        bool previousEnter = false;
    };
    Handover handover() const { return {mode_, previousEnter_}; }
    void continueFrom(const Handover& before) {
        mode_ = before.mode;
        previousEnter_ = before.previousEnter;
    }

  private:
    fk_Model& light_;
    TrackballCamera& camera_;
    World& world_;
    ConstGridView grid_;
    fk_Input& input_;
    MotionMode mode_ = MotionMode::kRest;
    bool previousEnter_ = false;
};
