#pragma once

#include <array>
#include <set>

#include "kit/fk_Input.h"

// The window's input queries answered from a script instead of the toolkit: tests set
// buttons, the pointer, the wheel and special keys, then run an update pass.
// Like the real window, it answers with the pointer anywhere unless `insideOnly` is asked
// while the pointer is outside the drawing area, and reading the wheel clears it.
class ScriptedInput : public fk_Input {
  public:
    void press(fk_MouseButton button) { buttons_[button] = true; }
    void release(fk_MouseButton button) { buttons_[button] = false; }
    void releaseAll() { buttons_.fill(false); }

    void moveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void moveBy(int dx, int dy) { moveTo(x_ + dx, y_ + dy); }
    // Whether the pointer counts as inside the drawing area (for insideOnly queries).
    void setPointerInside(bool inside) { inside_ = inside; }

    // The latest wheel event: notches, positive toward the user; it replaces an unread one.
    void scrollWheel(int notches) { wheel_ = notches; }

    void pressKey(fk_SpecialKey key) { keys_.insert(key); }
    void releaseKey(fk_SpecialKey key) { keys_.erase(key); }

    bool getMouseStatus(fk_MouseButton button, bool insideOnly) override {
        if (!answers(insideOnly)) return false;
        return buttons_[button];
    }
    bool getMousePosition(int* x, int* y, bool insideOnly) override {
        if (!answers(insideOnly)) return false;
        *x = x_;
        *y = y_;
        return true;
    }
    int getMouseWheelStatus() override {
        const int notches = wheel_;
        wheel_ = 0;
        return notches;
    }
    bool getSpecialKeyStatus(fk_SpecialKey key, bool insideOnly) override {
        if (!answers(insideOnly)) return false;
        return keys_.count(key) != 0;
    }

  private:
    bool answers(bool insideOnly) const { return !insideOnly || inside_; }

    std::array<bool, 3> buttons_{};
    int x_ = 0, y_ = 0;
    bool inside_ = true;
    int wheel_ = 0;
    std::set<fk_SpecialKey> keys_;
};
