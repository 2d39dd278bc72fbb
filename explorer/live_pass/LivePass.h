#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "explorer/layout_document/LayoutEditor.h"
#include "explorer/layout_document/LayoutFile.h"
#include "explorer/layout_document/RecoveryFile.h"
#include "explorer/live_pass/CloseQuestion.h"
#include "explorer/live_pass/ExplorerDisplay.h"
#include "explorer/live_pass/ExplorerOverlay.h"
#include "explorer/live_pass/FieldImage.h"
#include "explorer/live_pass/FileWatch.h"
#include "explorer/live_pass/LiveStage.h"
#include "explorer/live_pass/PathQuestion.h"
#include "explorer/plan_report/LayoutPlan.h"
#include "planning/Layout.h"
#include "platform/TimerServices.h"

// The pass of `layout_explorer --view`, free of the toolkit: the explorer's keys, editing with
// the left button, the watched file and the shown layout's own pass.
//
// Every edit is shown in the pass that makes it: the layout is planned again and a new stage
// shows it. While something is dragged the plan is made quietly; once the drag ends, or at once
// for an edit made by a key, it is planned again and printed as the headless run prints it.
//
// A change of the file is read once the file has been quiet for kSettleMs, so that a save in
// several writes is read whole; a file that cannot be used leaves the last good layout on
// screen, with its problem on `errors` and in the overlay. A file changed on disk while the
// window holds unsaved edits is not read over them: the window says so, and Ctrl+S then writes
// the window's layout (the file on disk kept as FILE.bak) or Ctrl+R reads the file, dropping
// the edits. The view's own saves, seen by the watch, are recognised by their bytes.
//
// Once the edits have been quiet for kRecoveryQuietMs, the window's unsaved layout is written to
// FILE.recovery (see RecoveryFile), or that file is removed when nothing is unsaved, a save
// removing it at once. A recovery file found at the start is announced, in the overlay and on
// `errors`, and Ctrl+Shift+R restores its layout as an edit. Closing the window with unsaved
// edits asks whether to save them, drop them or go on editing.
//
// Once given its questions (allowSwitching), the view also saves under a new name, opens
// another layout and starts a new one, each time asking first about unsaved edits; the view then
// shows, watches and saves the other file. A new layout is written only by a save. The picture
// key asks the window for a PNG beside the layout (takePictureRequest), which says back how it
// went (pictureWritten). The status line follows the pointer. Snapping is on while Shift is up.
class LivePass {
  public:
    static constexpr uint32_t kSettleMs = 100;
    static constexpr double kTurnDegrees = 15.0;  // a notch of Ctrl + wheel
    static constexpr uint32_t kStatusMs = 6000;   // how long a save's message stays up
    static constexpr int32_t kWavePasses = 90;    // the wavefront's replay: 1.5 s at 60 passes
    // The expansion's replay: a few passes a cell, so that a small search is seen cell by
    // cell, and at most 4 s.
    static constexpr int32_t kPassesPerTaken = 4;
    static constexpr int32_t kExpansionPasses = 240;
    static constexpr uint32_t kRecoveryQuietMs = 1000;

    // Shows `layout`, read from `path`, and prints its plan on `text` and `formatted`.
    // `operations` (tests) replaces the file operations of a save.
    LivePass(std::string path, const Layout& layout, ExplorerDisplay& display, FileWatch& watch,
             TimerServices& clock, std::ostream& text, FILE* formatted, std::ostream& errors,
             LayoutFile::Operations* operations = nullptr);

    // What opening, saving as and starting anew need: the question about unsaved edits, the
    // question for a path and a watch of the file chosen.
    using WatchMaker = std::function<std::unique_ptr<FileWatch>(const std::string& path)>;
    struct Switching {
        CloseQuestion* unsavedQuestion = nullptr;
        PathQuestion* paths = nullptr;
        WatchMaker watchFile;
    };
    void allowSwitching(Switching switching) { switching_ = std::move(switching); }

    // A layout to start from: the demo's grid, the start and goal in opposite corner cells, no
    // walls.
    static Layout newLayout();

    void pass();

    // The picture the user asked for since the last call, where it is to be written; the
    // window writes it with the next drawing and says how it went.
    std::optional<std::string> takePictureRequest();
    void pictureWritten(const std::string& path, bool written, const std::string& why);

    // The window is asked to close. With nothing unsaved it may close at once; else `question`
    // asks whether to save the edits, drop them or go on editing. True when the window may
    // close: not after Cancel, nor when the save failed (the window then says why).
    bool mayClose(CloseQuestion& question);

    // The layout file shown, which the view saves to and watches.
    const std::string& path() const { return path_; }
    const ExplorerOverlay& overlay() const { return overlay_; }
    const LiveStage& stage() const { return *stage_; }
    const FieldLayers& layers() const { return layers_; }
    const LayoutEditor& editor() const { return editor_; }
    // The window's layout differs from the file's as last read or saved.
    bool unsaved() const { return !(editor_.layout() == fileLayout_); }
    bool clearanceShown() const { return clearance_; }
    bool waveRunning() const { return wavePass_ >= 0; }
    bool expansionRunning() const { return expansionPass_ >= 0; }
    // While the expansion is replayed, the last rank shown (-1 none yet); else kWholeWave.
    int32_t expansionShown() const { return taken_; }
    // The search method whose path is shown and followed (kSearchMethods' index), or all.
    int32_t method() const { return method_; }

  private:
    void take(ExplorerKey key);
    void edit(ExplorerKey key);
    void followPointer();
    // Where the pointer, or pixel (x, y), lies on the plane at `planeHeight`.
    std::optional<FloorPoint> pointerAt(double planeHeight) const;
    std::optional<FloorPoint> pixelAt(int x, int y, double planeHeight) const;
    void grab(int x, int y);
    void showEdits();
    void stepReplays();
    void showSearches();
    // The unsaved layout written to the recovery file once the edits are quiet.
    void keepForRecovery(uint32_t now);
    void announceRecovery();
    void restore();
    bool save();
    void saveAs();
    void open();
    void startNew();
    // With unsaved edits, asks whether to save them before `doing`; true when the view may go
    // on (saved, or dropped by the user's choice).
    bool mayLeave(const std::string& doing);
    // From now on the view is on the file at `path`: its file, recovery file and watch.
    void moveTo(const std::string& path);
    void reread(bool dropEdits);
    void reload(const Layout& layout, const std::optional<std::string>& bytes,
                const char* how = "read again");
    void showStatusLine();
    void say(const std::string& line, std::ostream& out);
    // The layout the stage plans: the window's, with the view's clearance.
    Layout shownLayout() const;
    // A new stage on the shown layout; with `report` its plan is printed.
    void restage(bool report, bool restartMotions);
    void show(std::unique_ptr<LiveStage> stage);

    std::string path_;
    ExplorerDisplay& display_;
    FileWatch* watch_;
    std::unique_ptr<FileWatch> ownWatch_;  // the watch of a file opened here
    LayoutFile::Operations* operations_;
    Switching switching_;
    std::optional<std::string> pictureWanted_;
    TimerServices& clock_;
    std::ostream& text_;
    FILE* formatted_;
    std::ostream& errors_;
    FieldLayers layers_;
    ExplorerOverlay overlay_;
    std::unique_ptr<LiveStage> stage_;
    bool changePending_ = false;
    uint32_t lastChange_ = 0;

    LayoutEditor editor_;
    LayoutFile file_;
    Layout fileLayout_;                     // the layout of the file as last read or saved
    std::string fileText_;                  // its text, whose top comments a save keeps
    std::optional<std::string> ownSave_;    // the bytes of the view's last save
    bool changedOnDisk_ = false;            // said to the user: the next save writes over it
    std::optional<RecoveryFile> recovery_;  // always there: made again for another file
    uint64_t recoveryRevision_ = 0;         // the editor's revision the recovery last saw
    uint32_t lastEdit_ = 0;                 // when it changed
    bool recoveryDue_ = false;              // the recovery file is to follow the edits once quiet
    uint64_t shownRevision_ = 0;            // the editor's revision the stage shows
    uint64_t reportedRevision_ = 0;         // ... and the last one printed
    bool editing_ = false;                  // a left-button gesture of the editor is under way
    double grabHeight_ = 0.0;               // the plane the grabbed point follows the pointer on
    bool clearance_ = false;
    int32_t method_ = int32_t(&followedByDefault() - kSearchMethods);
    int32_t wavePass_ = -1;       // passes into the wavefront's replay; -1 when not replaying
    int32_t expansionPass_ = -1;  // ... and into the expansion's
    int32_t taken_ = kWholeWave;  // the last rank of the expansion shown
    bool searchPanel_ = false;
    uint32_t statusSince_ = 0;
};
