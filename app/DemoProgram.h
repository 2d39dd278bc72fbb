#pragma once

#include <FL/Fl_Window.H>

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/DemoWindow.h"
#include "loop/FrameCapture.h"
#include "loop/FrameLoop.h"
#include "loop/WindowClose.h"
#include "motion/FrameUpdate.h"
#include "planning/DistanceMap.h"
#include "planning/GridMap.h"
#include "platform/TimerServices.h"
#include "world/DemoScene.h"

// The program from its set-up to its tear-down: the windows and the scene, the planning stage
// with its console output, the display and the frame loop. Every object is a local, created in
// this order and destroyed in reverse as the function returns or an exception leaves it. The
// program runs it with its kit window and helpers (DemoWindow); tests give a viewer of their own.
// A capture, when asked for on the command line, ends the run after its picture.
template <class Viewer = DemoWindow<>>
int runDemo(FrameCapture* capture = nullptr) {
    Fl_Window top(512, 512, "FK TEST");
    DemoScene<Viewer> demo;  // inside the top-level window's group
    top.end();
    top.callback(closeUnlessEscape);  // the program ends when its window is closed, not on Escape
    demo.build();

    // Planning: the occupancy grid and the distance map, printed before anything is shown.
    World& world = demo.world;
    GridMap map;
    const std::optional<CellIndex> goal =
        markOccupancy(map.view(), world.wallColliders(), world.startBall.getPosition(),
                      world.goalBall.getPosition(), std::cout);
    WavefrontQueue queue;  // made for the wavefront; the first to go at the tear-down
    timeWavefront(map.view(), queue, goal, systemTimerServices(), std::cout, stdout);

    // Hook-up and display.
    demo.hookUp();
    top.show();
    demo.viewer.view.show();

    FrameUpdate update(demo.light, demo.viewer.trackball, world, map.view(), demo.viewer.view);
    runFrameLoop(top, demo.viewer.view, demo.viewer.pacer, update, capture);
    return 0;
}
