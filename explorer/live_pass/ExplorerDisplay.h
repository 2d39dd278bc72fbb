#pragma once

#include "explorer/live_pass/ExplorerKeys.h"
#include "kit/fk_Input.h"
#include "kit/fk_Scene.h"

// The live view's window as its pass sees it: the demo's input queries, the scene to show, the
// explorer's own key presses (Ctrl + wheel among them, which then never reaches the camera) and
// the view's size. The program gives its FLTK window; tests give a script.
class ExplorerDisplay {
  public:
    virtual ~ExplorerDisplay() = default;
    virtual fk_Input& input() = 0;
    virtual void showScene(fk_Scene* scene) = 0;
    // The oldest explorer key pressed and not yet taken; false when there is none. A key held
    // down counts once.
    virtual bool nextKey(ExplorerKey* key) = 0;
    // Where the pointer was at the latest press of the left button not yet taken; false when
    // there is none. The pass may see a press only after the pointer has moved on, or with the
    // button already up again: this is where the press began.
    virtual bool takeLeftPress(int* x, int* y) = 0;
    // The drawing area's size in the pixels of the input queries' pointer position.
    virtual void viewSize(int* width, int* height) = 0;
};
