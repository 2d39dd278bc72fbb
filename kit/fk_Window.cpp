#include "kit/fk_Window.h"

#include <FL/Fl.H>

#include "kit/fk_Scene.h"

fk_Window::fk_Window(int x, int y, int w, int h, const char* name)
    : Fl_Gl_Window(x, y, w, h, name) {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
}

bool fk_Window::drawWindow(bool drawFlag) {
    if (parent() == nullptr) return false;
    if (drawFlag) redraw();
    return true;
}

void fk_Window::draw() {
    if (scene_ == nullptr) return;
    renderer_.draw(*scene_, pixel_w(), pixel_h());
    drawnOnce_ = true;
}

int fk_Window::handle(int event) {
    switch (event) {
        case FL_PUSH:
        case FL_DRAG:
        case FL_RELEASE:
        case FL_MOVE:
        case FL_ENTER:
            // Taking these keeps drags and releases coming to us while a button is held.
            mouseX_ = Fl::event_x();
            mouseY_ = Fl::event_y();
            return 1;
        case FL_LEAVE:
            return 1;
        case FL_MOUSEWHEEL:
            mouseX_ = Fl::event_x();
            mouseY_ = Fl::event_y();
            wheel_ = Fl::event_dy();
            return 1;
        default:
            return Fl_Gl_Window::handle(event);
    }
}

bool fk_Window::pointerInside() const {
    return mouseX_ >= 0 && mouseY_ >= 0 && mouseX_ < w() && mouseY_ < h();
}

bool fk_Window::getMouseStatus(fk_MouseButton button, bool insideOnly) {
    static const int kButtonBits[] = {FL_BUTTON1, FL_BUTTON2, FL_BUTTON3};
    if (insideOnly && !pointerInside()) return false;
    return (Fl::event_state() & kButtonBits[button]) != 0;
}

bool fk_Window::getMousePosition(int* x, int* y, bool insideOnly) {
    if (insideOnly && !pointerInside()) return false;
    *x = mouseX_;
    *y = mouseY_;
    return true;
}

int fk_Window::getMouseWheelStatus() {
    const int notches = wheel_;
    wheel_ = 0;
    return notches;
}

bool fk_Window::getSpecialKeyStatus(fk_SpecialKey key, bool insideOnly) {
    if (insideOnly && !pointerInside()) return false;
    switch (key) {
        case FK_SHIFT_R:
            return Fl::get_key(FL_Shift_R) != 0;
        case FK_SHIFT_L:
            return Fl::get_key(FL_Shift_L) != 0;
        case FK_ENTER:
            return Fl::get_key(FL_Enter) != 0;
    }
    return false;
}
