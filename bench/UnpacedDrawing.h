#pragma once

#include <functional>

class Fl_Gl_Window;

// The cost of a drawing alone: the window redrawn back to back with no pacing, each pass
// followed by the caller's update. After a warm-up (shaders compiled, caches filled) it measures
// for the given time and prints the drawings a second and the process's CPU time per drawing,
// all threads (the software renderer's own) included, and of it the main thread's time in the
// window's draw() when the draw() is timed with a DrawCallTimer. Returns when done.
void drawUnpaced(Fl_Gl_Window& view, double seconds, const std::function<void()>& update);

// Adds the main thread's CPU time from its construction to its destruction to the draw() time
// drawUnpaced reports. Within a draw() that is the GL calls themselves: state, vertices and
// the binning of triangles; the software renderer shades the pixels in its own threads later,
// at the swap.
class DrawCallTimer {
  public:
    DrawCallTimer();
    ~DrawCallTimer();
    DrawCallTimer(const DrawCallTimer&) = delete;
    DrawCallTimer& operator=(const DrawCallTimer&) = delete;

  private:
    double start_;
};
