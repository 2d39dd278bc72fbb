// Drawing benchmark: the demo's own scene and frame loop, with every drawing of the window
// timed (to glFinish, so the software renderer has really finished) and the time from the
// start of the program to its first picture. Runs for a given time, then closes its window.
//
// Usage: draw_bench [--seconds S]   (default 10; needs a display, e.g. Xvfb)
//        draw_bench --unpaced S       the plain kit window drawn back to back for S seconds:
//                                     the CPU time a drawing costs (see UnpacedDrawing.h)

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/DemoWindow.h"
#include "bench/Percentile.h"
#include "bench/UnpacedDrawing.h"
#include "kit/fk_Window.h"
#include "loop/FrameLoop.h"
#include "motion/FrameUpdate.h"
#include "planning/DistanceMap.h"
#include "planning/GridMap.h"
#include "world/DemoScene.h"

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

// The plain kit window, its draw() timed for drawUnpaced.
class CallTimedWindow : public fk_Window {
  public:
    using fk_Window::fk_Window;

  protected:
    void draw() override {
        const DrawCallTimer timed;
        fk_Window::draw();
    }
};

void closeWindow(void* window) {
    static_cast<Fl_Window*>(window)->hide();
}

}  // namespace

// The demo's set-up, planning (silent here) and hook-up, in its order, then `run` with the
// top-level window, the demo and its map.
template <class View, class Run>
void withDemo(Run run) {
    Fl_Window top(512, 512, "FK TEST");
    DemoScene<DemoWindow<View>> demo;
    top.end();
    demo.build();
    GridMap map;
    planDistances(map.view(), demo.world);
    demo.hookUp();
    top.show();
    demo.viewer.view.show();
    run(top, demo, map);
}

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--unpaced") == 0) {
        withDemo<CallTimedWindow>([&](Fl_Window&, auto& demo, GridMap& map) {
            CallTimedWindow& view = demo.viewer.view;
            FrameUpdate update(demo.light, demo.viewer.trackball, demo.world, map.view(), view);
            drawUnpaced(view, std::atof(argv[2]), [&] {
                if (view.drawnOnce()) update.run();
            });
        });
        return 0;
    }

    double seconds = 10.0;
    if (argc == 3 && std::strcmp(argv[1], "--seconds") == 0) seconds = std::atof(argv[2]);
    withDemo<TimedWindow>([&](Fl_Window& top, auto& demo, GridMap& map) {
        TimedWindow& view = demo.viewer.view;
        FrameUpdate update(demo.light, demo.viewer.trackball, demo.world, map.view(), view);
        Fl::add_timeout(seconds, closeWindow, &top);
        runFrameLoop(top, view, demo.viewer.pacer, update);

        std::printf("first picture %.1f ms after start\n", view.firstPictureMs);
        std::printf("drawings %zu in %.0f s; draw time p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                    view.drawMs.size(), seconds, percentile(view.drawMs, 0.50),
                    percentile(view.drawMs, 0.99), percentile(view.drawMs, 1.0));
    });
    return 0;
}
