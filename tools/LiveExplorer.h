#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "app/Layout.h"
#include "platform/TimerServices.h"
#include "tools/ExplorerDisplay.h"
#include "tools/ExplorerOverlay.h"
#include "tools/FieldImage.h"
#include "tools/FileWatch.h"
#include "tools/LiveStage.h"

// The pass of `layout_explorer --view`, free of the toolkit: the explorer's keys, the watched
// file and the shown layout's own pass. A change of the file is read once the file has been
// quiet for kSettleMs, so that a save in several writes is read whole; a file that cannot be
// used leaves the last good layout on screen, with its problem on `errors` and in the overlay.
class LiveExplorer {
  public:
    static constexpr uint32_t kSettleMs = 100;

    // Shows `layout`, read from `path`, and prints its plan on `text` and `formatted`.
    LiveExplorer(std::string path, const Layout& layout, ExplorerDisplay& display, FileWatch& watch,
                 TimerServices& clock, std::ostream& text, FILE* formatted, std::ostream& errors);

    void pass();

    const ExplorerOverlay& overlay() const { return overlay_; }
    const LiveStage& stage() const { return *stage_; }
    const FieldLayers& layers() const { return layers_; }

  private:
    void take(ExplorerKey key);
    void reread();
    void show(std::unique_ptr<LiveStage> stage);

    const std::string path_;
    ExplorerDisplay& display_;
    FileWatch& watch_;
    TimerServices& clock_;
    std::ostream& text_;
    FILE* formatted_;
    std::ostream& errors_;
    FieldLayers layers_;
    ExplorerOverlay overlay_;
    std::unique_ptr<LiveStage> stage_;
    bool changePending_ = false;
    uint32_t lastChange_ = 0;
};
