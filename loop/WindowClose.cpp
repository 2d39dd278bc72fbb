#include "loop/WindowClose.h"

#include <FL/Fl.H>

void closeUnlessEscape(Fl_Widget* window, void* /*data*/) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    window->hide();
}
