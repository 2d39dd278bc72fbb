#include "loop/FrameLoop.h"

#include <FL/Fl.H>

void runFrameLoop(Fl_Window& top, fk_Window& view, FrameRateController& pacer, FrameUpdate& update,
                  FrameCapture* capture) {
    runFrameLoop(
        top, view, pacer, [&update] { update.run(); }, capture);
}

void runFrameLoop(Fl_Window& top, fk_Window& view, FrameRateController& pacer,
                  const std::function<void()>& update, FrameCapture* capture) {
    if (capture != nullptr) capture->watch(view);
    for (;;) {
        pacer.waitForNextFrame();
        if (!top.visible()) {
            // Hidden but another window still shown: sleep until something happens.
            if (Fl::wait() == 0) return;
            continue;
        }
        if (pacer.shouldDraw() || (capture != nullptr && capture->due())) view.drawWindow(true);
        if (Fl::check() == 0) return;                        // the last window was closed
        if (capture != nullptr && capture->taken()) return;  // the picture ends the run
        if (!view.drawnOnce()) continue;  // nothing moves before the first picture
        update();
        if (capture != nullptr) capture->countUpdate();
    }
}
