#pragma once

#include <gtest/gtest.h>

#include "motion/FrameUpdate.h"
#include "planning/DistanceMap.h"
#include "planning/GridMap.h"
#include "tests/ScriptedInput.h"
#include "viewer/TrackballCamera.h"
#include "world/DemoScene.h"

// The program's viewer with scripted input instead of a window.
struct ScriptedViewer {
    explicit ScriptedViewer(fk_Model& camera) : trackball(input, camera) {}
    void hookUp(fk_Scene&) {}

    ScriptedInput input;
    TrackballCamera trackball;
};

// The demo's scene and distance map as the program sets them up, with one pass's update
// driven by scripted input instead of a window.
class DemoPassFixture : public testing::Test {
  protected:
    void SetUp() override {
        demo.build();
        planDistances(map.view(), demo.world);
        demo.hookUp();
    }

    DemoScene<ScriptedViewer> demo;
    GridMap map;
    World& world = demo.world;
    fk_Model& light = demo.light;
    fk_Model& camera = demo.camera;
    ScriptedInput& input = demo.viewer.input;
    TrackballCamera& trackball = demo.viewer.trackball;
    FrameUpdate update{light, trackball, world, map.view(), input};
};
