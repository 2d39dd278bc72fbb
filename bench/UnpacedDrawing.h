#pragma once

#include <functional>

class Fl_Gl_Window;

// The cost of a drawing alone: the window redrawn back to back with no pacing, each pass
// followed by the caller's update. After a warm-up (shaders compiled, caches filled) it measures
// for the given time and prints the drawings a second and the process's CPU time per drawing,
// all threads (the software renderer's own) included. Returns when done; the caller exits.
void drawUnpaced(Fl_Gl_Window& view, double seconds, const std::function<void()>& update);
