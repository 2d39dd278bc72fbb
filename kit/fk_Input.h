#pragma once

// Mouse buttons of the input queries.
enum fk_MouseButton { fk_MOUSE1 = 0, fk_MOUSE2 = 1, fk_MOUSE3 = 2 };  // left, middle, right

// Special keys of the input queries (the kit's numbering; only these are used).
enum fk_SpecialKey { FK_SHIFT_R = 0, FK_SHIFT_L = 1, FK_ENTER = 6 };

// The input queries of a drawing window. The window answers them from the toolkit's
// state; tests answer them from a script. `insideOnly` restricts an answer to a pointer
// inside the drawing area (false everywhere in this program).
class fk_Input {
  public:
    virtual ~fk_Input() = default;

    virtual bool getMouseStatus(fk_MouseButton button, bool insideOnly) = 0;
    // Pixels from the drawing area's top-left corner, y downward, as of the last mouse
    // event. Returns false, leaving x and y alone, when `insideOnly` and the pointer is out.
    virtual bool getMousePosition(int* x, int* y, bool insideOnly) = 0;
    // Notches of the latest wheel event, positive toward the user; reading clears it.
    virtual int getMouseWheelStatus() = 0;
    virtual bool getSpecialKeyStatus(fk_SpecialKey key, bool insideOnly) = 0;
};
