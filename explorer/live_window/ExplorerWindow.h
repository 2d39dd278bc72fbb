#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>

#include "explorer/live_pass/ExplorerDisplay.h"
#include "explorer/live_pass/ExplorerOverlay.h"
#include "explorer/live_window/OverlayPainter.h"
#include "kit/fk_Window.h"

// The live view's kit window: the demo's window with the explorer's keys and an overlay drawn
// over the scene. The demo's own window knows neither.
class ExplorerWindow : public fk_Window, public ExplorerDisplay {
  public:
    ExplorerWindow(int x, int y, int w, int h) : fk_Window(x, y, w, h) {}

    // The overlay to draw (kept by reference, not owned).
    void setOverlay(const ExplorerOverlay* overlay) { overlay_ = overlay; }

    fk_Input& input() override { return *this; }
    void showScene(fk_Scene* scene) override { setScene(scene); }
    bool nextKey(ExplorerKey* key) override;
    void viewSize(int* width, int* height) override;
    bool takeLeftPress(int* x, int* y) override;

    // The picture of the next drawing, with the overlay, written as PNG to `path` (replaced
    // whole) once drawn: the pixels a --capture of that drawing holds.
    void writePicture(const std::string& path) { pictureWanted_ = path; }
    struct PictureWritten {
        std::string path;
        bool written = false;
        std::string why;  // when not
    };
    // How the last picture asked for went, once, after its drawing.
    std::optional<PictureWritten> takePictureWritten();

  protected:
    void drawOver() override;
    int handle(int event) override;

  private:
    const ExplorerOverlay* overlay_ = nullptr;
    OverlayPainter painter_;
    std::deque<ExplorerKey> keys_;
    // Drops the held keys that FLTK's keymap shows released.
    void forgetReleasedKeys();

    std::set<int> down_;  // the explorer's keys held here: a held key is one press
    std::optional<std::string> pictureWanted_;
    std::optional<PictureWritten> pictureWritten_;
    bool leftPressed_ = false;
    int pressX_ = 0, pressY_ = 0;
};
