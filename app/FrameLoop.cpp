#include "app/FrameLoop.h"

#include <FL/Fl.H>

void runFrameLoop(Fl_Window& top, fk_Window& view, FrameRateController& pacer,
                  FrameUpdate& update) {
    runFrameLoop(top, view, pacer, [&update] { update.run(); });
}

void runFrameLoop(Fl_Window& top, fk_Window& view, FrameRateController& pacer,
                  const std::function<void()>& update) {
    for (;;) {
        pacer.waitForNextFrame();
        if (!top.visible()) {
            // Hidden but another window still shown: sleep until something happens.
            if (Fl::wait() == 0) return;
            continue;
        }
        if (pacer.shouldDraw()) view.drawWindow(true);
        if (Fl::check() == 0) return;     // the last window was closed
        if (!view.drawnOnce()) continue;  // nothing moves before the first picture
        update();
    }
}
