#pragma once

#include <FL/Fl_Gl_Window.H>

#include <functional>
#include <vector>

#include "kit/fk_Input.h"
#include "kit/fk_Renderer.h"

class fk_Scene;

// The kit's drawing window: an OpenGL window placed in the current FLTK group that
// draws its scene and answers the input queries from FLTK's event state. It takes the
// keyboard focus, and its special keys follow only the key events that came to it (any Shift
// event sets both Shift keys from FLTK's keymap). No key closes it: it goes with its top-level
// window.
class fk_Window : public Fl_Gl_Window, public fk_Input {
  public:
    fk_Window(int x, int y, int w, int h, const char* name = "FK Window");

    // The scene to draw (kept by reference, not owned).
    void setScene(fk_Scene* scene) { scene_ = scene; }
    fk_Scene* getScene() const { return scene_; }

    // Marks the window for a full redraw and returns at once; FLTK draws it in its next
    // event pass. Does nothing and returns false for a window without a parent widget.
    bool drawWindow(bool drawFlag = true);
    // False until the first drawing of the scene has completed, true from then on.
    bool drawnOnce() const { return drawnOnce_; }

    // Runs after every drawing of the scene and of what the window draws over it (drawOver),
    // before the picture is shown (the buffers are swapped), with the window's GL context
    // current: the place to read the picture back.
    void setDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
    // The picture just drawn, read back from the GL back buffer: RGB, one byte a channel, rows
    // from the top, width * height pixels. Call it from the draw hook only.
    std::vector<unsigned char> readPicture(int& width, int& height);

    bool getMouseStatus(fk_MouseButton button, bool insideOnly) override;
    bool getMousePosition(int* x, int* y, bool insideOnly) override;
    int getMouseWheelStatus() override;
    bool getSpecialKeyStatus(fk_SpecialKey key, bool insideOnly) override;

  protected:
    void draw() override;
    // What a window draws over its scene, after it and before the draw hook; nothing here.
    virtual void drawOver() {}
    int handle(int event) override;

    // Whether FLTK still counts the key as down. FLTK keeps this from the key events and the
    // keymap notifications the program has processed, without asking the display; the keymap
    // that follows every focus or pointer entry tells of a release made elsewhere.
    virtual bool toolkitKeyDown(int keysym) const;

  private:
    bool pointerInside() const;

    fk_Scene* scene_ = nullptr;
    fk_Renderer renderer_;
    bool drawnOnce_ = false;
    std::function<void()> drawHook_;
    int mouseX_ = 0, mouseY_ = 0;
    int wheel_ = 0;
    // Per key the window follows (right Shift, left Shift, Enter, the keypad's Enter): its press
    // came to this window and no release has been seen since.
    bool pressed_[4] = {};
};
