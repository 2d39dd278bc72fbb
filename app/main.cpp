// The planning demo: a ball on a floor with an L-shaped wall, a distance map laid over the
// floor, and a frame loop in which Enter steps the ball from rest to seeking the goal
// directly (it gets stuck on the wall) to descending the map around the wall.

#include <FL/Fl_Window.H>

#include <cstdio>
#include <iostream>

#include "app/DistanceMap.h"
#include "app/FrameLoop.h"
#include "app/FrameUpdate.h"
#include "app/GridMap.h"
#include "app/SceneSetup.h"
#include "app/WindowClose.h"
#include "app/World.h"
#include "kit/fk_Light.h"
#include "kit/fk_Material.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Window.h"
#include "viewer/FrameRateController.h"
#include "viewer/GuideObject.h"
#include "viewer/TrackballCamera.h"

int main() {
    // Set-up: every object lives until the end, created in this order, destroyed in reverse.
    Fl_Window top(512, 512, "FK TEST");
    fk_Model camera;
    fk_Model light;
    fk_Light lightShape(FK_PARALLEL_LIGHT);
    fk_Scene scene;
    fk_Window view(0, 0, 512, 512, "FK Window");
    FrameRateController pacer(60, true);
    GuideObject guide;
    TrackballCamera trackball(view, camera);
    World world;
    top.end();
    top.callback(closeUnlessEscape);  // the program ends when its window is closed, not on Escape

    fk_InitMaterial();
    setUpLight(light, lightShape);
    world.build(scene);

    // Planning: the occupancy grid and the distance map, printed before anything is shown.
    GridMap map;
    WavefrontQueue queue;
    planDistanceMap(map, queue, world, systemTimerServices(), std::cout, stdout);

    // Hook-up and display.
    hookUpScene(scene, camera, light, world, guide, view);
    top.show();
    view.show();

    // Loop, then tear-down in reverse order of creation as the locals go out of scope.
    FrameUpdate update(light, trackball, world, map, view);
    runFrameLoop(top, view, pacer, update);
    return 0;
}
