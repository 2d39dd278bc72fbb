// The planning demo: a ball on a floor with an L-shaped wall, a distance map laid over the
// floor, and a frame loop in which Enter steps the ball from rest to seeking the goal
// directly (it gets stuck on the wall) to descending the map around the wall.

#include <FL/Fl_Window.H>

#include <cstdio>
#include <iostream>

#include "app/DemoScene.h"
#include "app/DemoWindow.h"
#include "app/DistanceMap.h"
#include "app/FrameLoop.h"
#include "app/FrameUpdate.h"
#include "app/GridMap.h"
#include "platform/TimerServices.h"

int main() {
    // Set-up: every object lives until the end, created in this order, destroyed in reverse.
    Fl_Window top(512, 512, "FK TEST");
    DemoScene<DemoWindow<>> demo;  // inside the top-level window's group
    top.end();
    demo.build();

    // Planning: the occupancy grid and the distance map, printed before anything is shown.
    GridMap map;
    WavefrontQueue queue;
    planDistanceMap(map, queue, demo.world, systemTimerServices(), std::cout, stdout);

    // Hook-up and display.
    demo.hookUp();
    top.show();
    demo.viewer.view.show();

    // Loop, then tear-down in reverse order of creation as the locals go out of scope.
    FrameUpdate update(demo.light, demo.viewer.trackball, demo.world, map, demo.viewer.view);
    runFrameLoop(top, demo.viewer.view, demo.viewer.pacer, update);
    return 0;
}
