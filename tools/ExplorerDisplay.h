#pragma once

#include "kit/fk_Input.h"
#include "kit/fk_Scene.h"
#include "tools/ExplorerKeys.h"

// The live view's window as its pass sees it: the demo's input queries, the scene to show and
// the explorer's own key presses. The program gives its FLTK window; tests give a script.
class ExplorerDisplay {
  public:
    virtual ~ExplorerDisplay() = default;
    virtual fk_Input& input() = 0;
    virtual void showScene(fk_Scene* scene) = 0;
    // The oldest explorer key pressed and not yet taken; false when there is none. A key held
    // down counts once.
    virtual bool nextKey(ExplorerKey* key) = 0;
};
