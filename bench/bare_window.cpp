// The cost floor of this stack: a 512 × 512 FLTK OpenGL window that only clears itself,
// 60 times a second. The demo's CPU time and memory are measured against it.
//
// Usage: bare_window               (needs a display; runs until its window is closed)
//        bare_window --unpaced S    cleared back to back for S seconds (see UnpacedDrawing.h)

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>

#include "bench/UnpacedDrawing.h"

namespace {

class ClearingWindow : public Fl_Gl_Window {
  public:
    ClearingWindow(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {
        mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    }

  protected:
    void draw() override {
        const DrawCallTimer timed;
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
};

void tick(void* window) {
    static_cast<ClearingWindow*>(window)->redraw();
    Fl::repeat_timeout(1.0 / 60.0, tick, window);
}

}  // namespace

int main(int argc, char** argv) {
    Fl_Window top(512, 512, "BARE");
    ClearingWindow view(0, 0, 512, 512);
    top.end();
    top.show();
    view.show();
    if (argc == 3 && std::strcmp(argv[1], "--unpaced") == 0) {
        drawUnpaced(view, std::atof(argv[2]), [] {});
        return 0;
    }
    Fl::add_timeout(1.0 / 60.0, tick, &view);
    return Fl::run();
}
