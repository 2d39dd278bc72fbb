/*
 * Tells Escape from a close request by FLTK's current event state.
 */
#include "loop/WindowClose.h"

#include <FL/Fl.H>

bool closeAskedFor() {
    return !(Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape);
}

void closeUnlessEscape(Fl_Widget* window, void* /*data*/) {
    if (closeAskedFor()) window->hide();
}
