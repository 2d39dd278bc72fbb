#pragma once

#include <FL/Fl_Widget.H>

// The callback of the top-level window: it hides the window as FLTK's default does when the
// window manager asks it to close, but not for Escape, which FLTK also routes to a window's
// callback. The program ends only when its window is closed, never on a key.
void closeUnlessEscape(Fl_Widget* window, void* data);
