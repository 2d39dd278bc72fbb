#pragma once

#include <FL/Fl_Widget.H>

// FLTK calls a top-level window's callback both when the window manager asks it to close and
// for Escape. True for the first: a program ends only when its window is closed, never on a
// key.
bool closeAskedFor();

// The callback of the top-level window: it hides the window as FLTK's default does when the
// window manager asks it to close, but not for Escape.
void closeUnlessEscape(Fl_Widget* window, void* data);
