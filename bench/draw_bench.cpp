// Drawing benchmark: the demo's own scene and frame loop, with every drawing of the window
// timed (to glFinish, so the software renderer has really finished) and the time from the
// start of the program to its first picture. Runs for a given time, then closes its window.
//
// Usage: draw_bench [--seconds S]   (default 10; needs a display, e.g. Xvfb)

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <vector>

#include "app/DistanceMap.h"
#include "app/FrameLoop.h"
#include "app/FrameUpdate.h"
#include "app/SceneSetup.h"
#include "app/World.h"
#include "kit/fk_Light.h"
#include "kit/fk_Material.h"
#include "kit/fk_Window.h"
#include "viewer/FrameRateController.h"
#include "viewer/GuideObject.h"
#include "viewer/TrackballCamera.h"

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

const double kStart = nowMs();

class TimedWindow : public fk_Window {
  public:
    using fk_Window::fk_Window;
    std::vector<double> drawMs;
    double firstPictureMs = -1.0;

  protected:
    void draw() override {
        const double t0 = nowMs();
        fk_Window::draw();
        glFinish();
        const double t1 = nowMs();
        drawMs.push_back(t1 - t0);
        if (firstPictureMs < 0.0) firstPictureMs = t1 - kStart;
    }
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void closeWindow(void* window) {
    static_cast<Fl_Window*>(window)->hide();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atof(argv[2]);

    // The program's set-up, in its order.
    Fl_Window top(512, 512, "FK TEST");
    fk_Model camera, light;
    fk_Light lightShape(FK_PARALLEL_LIGHT);
    fk_Scene scene;
    TimedWindow view(0, 0, 512, 512, "FK Window");
    FrameRateController pacer(60, true);
    GuideObject guide;
    TrackballCamera trackball(view, camera);
    World world;
    top.end();
    fk_InitMaterial();
    setUpLight(light, lightShape);
    world.build(scene);
    GridMap map;
    WavefrontQueue queue;
    FILE* discard = std::fopen("/dev/null", "w");
    std::ostringstream text;
    planDistanceMap(map, queue, world, systemTimerServices(), text, discard);
    std::fclose(discard);
    hookUpScene(scene, camera, light, world, guide, view);
    top.show();
    view.show();

    FrameUpdate update(light, trackball, world, map, view);
    Fl::add_timeout(seconds, closeWindow, &top);
    runFrameLoop(top, view, pacer, update);

    std::printf("first picture %.1f ms after start\n", view.firstPictureMs);
    std::printf("drawings %zu in %.0f s; draw time p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                view.drawMs.size(), seconds, percentile(view.drawMs, 0.50),
                percentile(view.drawMs, 0.99), percentile(view.drawMs, 1.0));
    return 0;
}
