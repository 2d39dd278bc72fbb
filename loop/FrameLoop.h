#pragma once

#include <FL/Fl_Window.H>

#include <functional>

#include "kit/fk_Window.h"
#include "loop/FrameCapture.h"
#include "loop/FrameRateController.h"
#include "motion/FrameUpdate.h"

// Runs passes at the controller's rate until no window is shown any more. Each pass lets
// FLTK handle events and draw (skipped frames are not redrawn) and, once the first picture
// is up, updates the world. With a capture, the loop draws the frame that follows the capture's
// count of updates in any case and ends once that picture is written.
void runFrameLoop(Fl_Window& top, fk_Window& view, FrameRateController& pacer, FrameUpdate& update,
                  FrameCapture* capture = nullptr);
// The same loop with any update of the pass, for tools that do more in a pass than the demo.
void runFrameLoop(Fl_Window& top, fk_Window& view, FrameRateController& pacer,
                  const std::function<void()>& update, FrameCapture* capture = nullptr);
