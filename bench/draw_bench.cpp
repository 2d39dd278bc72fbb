// Drawing benchmark: the demo's own scene and frame loop, with every drawing of the window
// timed (to glFinish, so the software renderer has really finished) and the time from the
// start of the program to its first picture. Runs for a given time, then closes its window.
//
// Usage: draw_bench [--seconds S]   (default 10; needs a display, e.g. Xvfb)

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/DemoScene.h"
#include "app/DemoWindow.h"
#include "app/DistanceMap.h"
#include "app/FrameLoop.h"
#include "app/FrameUpdate.h"
#include "app/GridMap.h"
#include "bench/Percentile.h"
#include "kit/fk_Window.h"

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

void closeWindow(void* window) {
    static_cast<Fl_Window*>(window)->hide();
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atof(argv[2]);

    // The program's set-up, planning (silent here) and hook-up, in its order.
    Fl_Window top(512, 512, "FK TEST");
    DemoScene<DemoWindow<TimedWindow>> demo;
    top.end();
    demo.build();
    GridMap map;
    planDistances(map.view(), demo.world);
    demo.hookUp();
    top.show();
    demo.viewer.view.show();

    TimedWindow& view = demo.viewer.view;
    FrameUpdate update(demo.light, demo.viewer.trackball, demo.world, map.view(), view);
    Fl::add_timeout(seconds, closeWindow, &top);
    runFrameLoop(top, view, demo.viewer.pacer, update);

    std::printf("first picture %.1f ms after start\n", view.firstPictureMs);
    std::printf("drawings %zu in %.0f s; draw time p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                view.drawMs.size(), seconds, percentile(view.drawMs, 0.50),
                percentile(view.drawMs, 0.99), percentile(view.drawMs, 1.0));
    return 0;
}
