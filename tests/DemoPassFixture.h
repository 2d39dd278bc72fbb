#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "app/DistanceMap.h"
#include "app/FrameUpdate.h"
#include "kit/fk_Material.h"
#include "tests/ScriptedInput.h"

// The demo's world, light, camera and distance map as the program sets them up, with one
// pass's update driven by scripted input instead of a window.
class DemoPassFixture : public testing::Test {
  protected:
    void SetUp() override {
        fk_InitMaterial();
        world.build(scene);
        light.glFocus(-1, -1, -1);
        camera.glMoveTo(0, 60, 0);
        camera.glFocus(0, 0, 0);
        camera.glUpvec(0, 0, -1);
        std::ostringstream discard;
        const auto goal = markOccupancy(map, world.colliders, world.startBall.getPosition(),
                                        world.goalBall.getPosition(), discard);
        propagateWavefront(map, queue, *goal);
    }

    fk_Scene scene;
    World world;
    GridMap map;
    WavefrontQueue queue;
    fk_Model light, camera;
    ScriptedInput input;
    TrackballCamera trackball{input, camera};
    FrameUpdate update{light, trackball, world, map, input};
};
