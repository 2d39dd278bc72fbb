#include "kit/fk_Window.h"

#include <FL/Fl.H>
#include <FL/gl.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "kit/fk_Scene.h"

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D  // OpenGL 1.3; the Windows headers stop at 1.1
#endif

namespace {

// The keys the window follows, FLTK's name for each, and the special key it counts as, in the
// order of pressed_. Enter is held while either Enter key is, as Windows reports its one Enter
// key for both; FLTK tells the keypad's apart.
struct SpecialKey {
    fk_SpecialKey key;
    int keysym;
};
constexpr SpecialKey kSpecialKeys[] = {{FK_SHIFT_R, FL_Shift_R},
                                       {FK_SHIFT_L, FL_Shift_L},
                                       {FK_ENTER, FL_Enter},
                                       {FK_ENTER, FL_KP_Enter}};

int indexOfKeysym(int keysym) {
    for (int i = 0; i < static_cast<int>(std::size(kSpecialKeys)); ++i) {
        if (kSpecialKeys[i].keysym == keysym) return i;
    }
    return -1;
}

}  // namespace

fk_Window::fk_Window(int x, int y, int w, int h, const char* name)
    : Fl_Gl_Window(x, y, w, h, name) {
    static_assert(std::size(kSpecialKeys) == sizeof(pressed_) / sizeof(pressed_[0]));
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
    // FLTK's default callback hides a window on Escape, even one inside another: the view
    // would go, leaving its parent's grey. The view closes with its top-level window only.
    callback([](Fl_Widget*, void*) {});
}

bool fk_Window::drawWindow(bool drawFlag) {
    if (parent() == nullptr) return false;
    if (drawFlag) redraw();
    return true;
}

void fk_Window::draw() {
    if (scene_ == nullptr) return;
    if (!valid()) {
        // A new context. FLTK on Windows may choose a multisampled pixel format (Wine offers
        // them first) although none was asked for; drawing with single samples gives every
        // platform the same picture.
        glDisable(GL_MULTISAMPLE);
    }
    renderer_.draw(*scene_, pixel_w(), pixel_h());
    drawOver();
    drawnOnce_ = true;
    if (drawHook_) drawHook_();
}

std::vector<unsigned char> fk_Window::readPicture(int& width, int& height) {
    width = pixel_w();
    height = pixel_h();
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<unsigned char> rgb(row * static_cast<size_t>(height));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);  // rows packed tight, whatever the width
    glFinish();
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    // OpenGL gives the bottom row first.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        const auto a = rgb.begin() + static_cast<std::ptrdiff_t>(row) * top;
        std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row),
                         rgb.begin() + static_cast<std::ptrdiff_t>(row) * bottom);
    }
    return rgb;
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
        case FL_FOCUS:
        case FL_UNFOCUS:
            // Taking the focus brings the key events here rather than to the top-level window.
            return 1;
        case FL_KEYDOWN:
        case FL_SHORTCUT:  // a press in this window while no widget has the focus
        case FL_KEYUP: {
            const int keysym = Fl::event_key();
            const int i = indexOfKeysym(keysym);
            if (i < 0) return Fl_Gl_Window::handle(event);  // other keys go on as shortcuts
            if (keysym == FL_Shift_L || keysym == FL_Shift_R) {
                // FLTK on Windows names both Shift keys FL_Shift_L, so the name does not tell
                // which one moved: on any Shift event both are read from FLTK's keymap, which
                // knows them apart everywhere.
                for (const int shift : {FL_Shift_R, FL_Shift_L}) {
                    pressed_[indexOfKeysym(shift)] = toolkitKeyDown(shift);
                }
            } else {
                pressed_[i] = event != FL_KEYUP;
            }
            return 1;
        }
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
    bool held = false;
    bool down = false;
    for (size_t i = 0; i < std::size(kSpecialKeys); ++i) {
        if (kSpecialKeys[i].key != key) continue;
        held = held || pressed_[i];
        down = down || toolkitKeyDown(kSpecialKeys[i].keysym);
    }
    // A key pressed here and released while the focus was elsewhere sent its release to
    // another window; FLTK's keymap shows it once the focus or the pointer is back. The keys
    // of one special key are read together: FLTK's keymap on Windows has one Enter key, which
    // is down while either is.
    if (held && !down) {
        for (size_t i = 0; i < std::size(kSpecialKeys); ++i) {
            if (kSpecialKeys[i].key == key) pressed_[i] = false;
        }
        held = false;
    }
    return held;
}

bool fk_Window::toolkitKeyDown(int keysym) const {
    return Fl::event_key(keysym) != 0;
}
