/*
 * Runs the live view one pass at a time: pass() takes the keys and the pointer into the editor,
 * reads the file again once its changes have settled, and brings the stage and the overlay up to
 * date. The editor holds the layout being worked on, while fileLayout_ and fileText_ stand for the
 * file; unsaved() compares the two layouts, and closing and switching files depend on it. Revision
 * numbers tell a pass what is still to be shown, printed or kept for recovery. New plans come from
 * restage() or from the stage's own move(), and show() ties the overlay to each new stage.
 */
#include "explorer/live_pass/LivePass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/layout_document/LayoutWriter.h"
#include "explorer/live_pass/FloorCast.h"
#include "explorer/live_pass/PictureName.h"
#include "explorer/live_pass/StatusLine.h"

namespace {

// The top faces of the walls, which stand centred on the floor plane.
constexpr double kWallTop = World::kWallHeight / 2.0;

// The file's bytes; nullopt when there is none or it cannot be read (the reader then says why).
std::optional<std::string> bytesOf(const std::string& path) {
    LayoutFile::Operations plain;
    std::optional<std::string> bytes;
    // A failed read becomes nullopt whatever it left in bytes, so callers need to test only the
    // optional.
    if (!plain.read(path, bytes)) bytes.reset();
    return bytes;
}

std::string newLayoutNotice(const std::string& path) {
    return path + " is a new layout: " + keysFor(ExplorerKey::kSave) + " writes it";
}

bool shiftHeld(fk_Input& input) {
    return input.getSpecialKeyStatus(FK_SHIFT_L, false) ||
           input.getSpecialKeyStatus(FK_SHIFT_R, false);
}

}  // namespace

// The start and goal stand on cell centres, half a cell in from the floor's edge: with a half
// floor of 10 and cells of 1, corner is 9.5. The walls and zones are cleared so that the result
// does not depend on what a default Layout carries.
Layout LivePass::newLayout() {
    Layout layout;
    const double corner = layout.halfFloor() - layout.cellSize / 2.0;
    layout.start = {-corner, -corner};
    layout.goal = {corner, corner};
    layout.walls.clear();
    layout.zones.clear();
    return layout;
}

LivePass::LivePass(std::string path, const Layout& layout, ExplorerDisplay& display,
                   FileWatch& watch, TimerServices& clock, std::ostream& text, FILE* formatted,
                   std::ostream& errors, LayoutFile::Operations* operations)
    : path_(std::move(path)),
      display_(display),
      watch_(&watch),
      operations_(operations),
      clock_(clock),
      text_(text),
      formatted_(formatted),
      errors_(errors),
      editor_(layout),
      file_(path_, operations),
      fileLayout_(layout),
      clearance_(layout.planning.clearance > 0.0) {
    recovery_.emplace(path_, operations);
    const std::optional<std::string> bytes = bytesOf(path_);
    file_.readAs(bytes);
    fileText_ = bytes.value_or("");
    // With no file, fileLayout_ still equals the editor's layout, so a new layout left untouched
    // counts as nothing unsaved and closes without a question.
    if (!bytes) overlay_.notice = newLayoutNotice(path_);
    // All three start at the editor's revision, so the first pass finds no edit to show, print or
    // keep.
    shownRevision_ = reportedRevision_ = recoveryRevision_ = editor_.revision();
    show(std::make_unique<LiveStage>(shownLayout(), display_, layers_, method_, text_, formatted_));
    announceRecovery();
}

// The order matters: keys and pointer edit first, then a settled file may replace the layout, and
// only then does showEdits() plan the outcome, so that it appears in the same pass. The overlay's
// unsaved mark and status line come after these steps because they read what the steps leave
// behind.
void LivePass::pass() {
    // Shift held frees the edits from the snap's steps.
    editor_.setSnapping(!shiftHeld(display_.input()));
    ExplorerKey key;
    while (display_.nextKey(&key)) take(key);
    followPointer();

    const uint32_t now = clock_.timeGetTime();
    // Each change restarts the quiet time: changes seen at 0, 60 and 120 ms lead to a single
    // reading, in the first pass at or after 220 ms.
    if (watch_->changed()) {
        changePending_ = true;
        lastChange_ = now;
    }
    // The unsigned difference stays right when the millisecond clock wraps: a change 60 ms before
    // the wrap and a pass 40 ms after it give 100.
    if (changePending_ && uint32_t(now - lastChange_) >= kSettleMs) {
        changePending_ = false;
        reread(false);
    }
    showEdits();
    keepForRecovery(now);
    stepReplays();
    if (!overlay_.status.empty() && uint32_t(now - statusSince_) >= kStatusMs) {
        overlay_.status.clear();
    }
    overlay_.unsaved = unsaved();
    if (stage_->takeSearches()) showSearches();
    stage_->pass(text_);
    stage_->ballCentres(overlay_.balls);
    showStatusLine();
}

void LivePass::showStatusLine() {
    int x = 0, y = 0, width = 0, height = 0;
    display_.input().getMousePosition(&x, &y, false);
    display_.viewSize(&width, &height);
    // A pointer outside the view names no cell.
    const bool inside = x >= 0 && y >= 0 && x < width && y < height;
    overlay_.statusLine = statusLine(overlay_.grid, inside ? pixelAt(x, y, 0.0) : std::nullopt,
                                     overlay_.unit, layers_);
}

std::optional<std::string> LivePass::takePictureRequest() {
    std::optional<std::string> wanted = std::move(pictureWanted_);
    // A moved-from optional still holds a value; without the reset, every later call would ask for
    // a picture again.
    pictureWanted_.reset();
    return wanted;
}

void LivePass::pictureWritten(const std::string& path, bool written, const std::string& why) {
    if (written) {
        say("picture written to " + path, text_);
    } else {
        say("cannot write the picture " + path + ": " + why, errors_);
    }
}

// Layer keys are handled first, through their row: shown is a pointer to a member of FieldLayers,
// so one line flips whichever flag the key stands for. Keys without a case of their own go on to
// edit().
void LivePass::take(ExplorerKey key) {
    if (const FieldLayerRow* layer = fieldLayerOf(key)) {
        layers_.*layer->shown = !(layers_.*layer->shown);
        overlay_.numbers = layers_.numbers;
        stage_->showLayers(layers_, overlay_.reached, taken_);
        return;
    }
    switch (key) {
        case ExplorerKey::kHelp:
            overlay_.help = !overlay_.help;
            return;
        case ExplorerKey::kRace:
            stage_->startRace();
            return;
        case ExplorerKey::kSave:
            save();
            return;
        case ExplorerKey::kSaveAs:
            saveAs();
            return;
        case ExplorerKey::kOpen:
            open();
            return;
        case ExplorerKey::kNew:
            startNew();
            return;
        case ExplorerKey::kPicture:
            // Only the name is chosen here, and it waits until takePictureRequest() fetches it; a
            // second press before that replaces it. With the error code, exists() answers false on
            // a file system error instead of throwing.
            pictureWanted_ = nextPictureName(path_, [](const std::string& name) {
                std::error_code error;
                return std::filesystem::exists(name, error);
            });
            return;
        case ExplorerKey::kReload:
            reread(true);
            return;
        case ExplorerKey::kRestore:
            restore();
            return;
        case ExplorerKey::kClearance: {
            // Flipped before shownLayout() is asked, so that c is the clearance about to be
            // planned. The editor's layout is not touched, so this switch never counts as an
            // unsaved edit.
            clearance_ = !clearance_;
            const double c = shownLayout().planning.clearance;
            text_ << "\n-- clearance " << (clearance_ ? "on (" : "off") << (clearance_ ? c : 0.0)
                  << (clearance_ ? ")" : "") << " --\n\n";
            restage(true, true);
            return;
        }
        case ExplorerKey::kWave:
            // Zero marks the replay as running. stepReplays() comes later in the same pass, so the
            // first step is taken at once.
            wavePass_ = 0;
            overlay_.reached = 0;
            stage_->showLayers(layers_, overlay_.reached, taken_);
            return;
        case ExplorerKey::kExpansion:
            layers_.expanded = true;  // what the replay shows
            expansionPass_ = 0;
            taken_ = -1;
            stage_->showLayers(layers_, overlay_.reached, taken_);
            return;
        case ExplorerKey::kSearches:
            searchPanel_ = !searchPanel_;
            showSearches();
            return;
        case ExplorerKey::kMethod:
            // Indices below kAllMethods pick one method and kAllMethods itself means all, hence
            // the modulus of one more: if kAllMethods were 4, the key would lead from 3 to 4 (all)
            // and from 4 back to 0.
            method_ = (method_ + 1) % (LiveStage::kAllMethods + 1);
            text_ << "\n-- search: "
                  << (method_ == LiveStage::kAllMethods ? "all" : kSearchMethods[method_].name)
                  << " --\n\n";
            restage(true, true);
            return;
        case ExplorerKey::kWaveEnd:
            wavePass_ = expansionPass_ = -1;
            overlay_.reached = taken_ = kWholeWave;
            stage_->showLayers(layers_, overlay_.reached, taken_);
            return;
        default:
            edit(key);
            return;
    }
}

// These cases change the editor alone. showEdits(), later in the pass, notices the new revision
// and has it planned, so no case needs to restage.
void LivePass::edit(ExplorerKey key) {
    const double cell = editor_.layout().cellSize;
    switch (key) {
        case ExplorerKey::kUndo:
            editor_.undo();
            break;
        case ExplorerKey::kRedo:
            editor_.redo();
            break;
        case ExplorerKey::kAddWall:
            if (const std::optional<FloorPoint> p = pointerAt(0.0)) {
                const double h = editor_.layout().halfFloor();
                // A pointer on or past the floor's edge adds nothing, and neither does a line of
                // sight that misses the plane.
                if (std::fabs(p->x) < h && std::fabs(p->z) < h) editor_.addWallAt(*p);
            }
            break;
        case ExplorerKey::kAddZone:
            if (const std::optional<FloorPoint> p = pointerAt(0.0)) {
                const double h = editor_.layout().halfFloor();
                // Typed with Shift, so Shift does not free it: a new zone always snaps.
                const bool snapping = editor_.snapping();
                editor_.setSnapping(true);
                if (std::fabs(p->x) < h && std::fabs(p->z) < h) editor_.addZoneAt(*p);
                // Put back at once, because later keys and the pointer in this pass use the same
                // setting.
                editor_.setSnapping(snapping);
            }
            break;
        case ExplorerKey::kDeleteWall:
            editor_.deleteSelected();
            break;
        case ExplorerKey::kCostUp:
            editor_.stepSelectedCost(1);
            break;
        case ExplorerKey::kCostDown:
            editor_.stepSelectedCost(-1);
            break;
        case ExplorerKey::kLonger:
            editor_.resizeSelected(cell, 0.0);
            break;
        case ExplorerKey::kShorter:
            editor_.resizeSelected(-cell, 0.0);
            break;
        case ExplorerKey::kWider:
            editor_.resizeSelected(0.0, cell);
            break;
        case ExplorerKey::kNarrower:
            editor_.resizeSelected(0.0, -cell);
            break;
        case ExplorerKey::kTurnLeft:
            editor_.turnSelected(kTurnDegrees);
            break;
        case ExplorerKey::kTurnRight:
            editor_.turnSelected(-kTurnDegrees);
            break;
        default:
            break;
    }
}

std::optional<FloorPoint> LivePass::pointerAt(double planeHeight) const {
    int x = 0, y = 0;
    display_.input().getMousePosition(&x, &y, false);
    return pixelAt(x, y, planeHeight);
}

// Casts with the camera of the stage now shown, so it must not be called in the gap that restage()
// leaves between two stages.
std::optional<FloorPoint> LivePass::pixelAt(int x, int y, double planeHeight) const {
    int width = 0, height = 0;
    display_.viewSize(&width, &height);
    return castOnPlane(stage_->camera(), width, height, x, y, planeHeight);
}

// The floor plane is tried first, so a ball wins over a wall top seen at the same pixel. With
// neither under the pointer the press still goes to the editor, at height 0. grabHeight_ then
// holds for the whole drag: dragTo() gets points on the plane press() used, and the grabbed thing
// does not jump.
void LivePass::grab(int x, int y) {
    // A ball is grabbed where its centre's plane meets the line of sight, a wall on its top
    // face, so that the grabbed point is the one under the pointer in the picture.
    const Layout& l = editor_.layout();
    grabHeight_ = 0.0;
    const std::optional<FloorPoint> low = pixelAt(x, y, 0.0);
    if (!low || !(onBall(l.start, *low) || onBall(l.goal, *low))) {
        if (const std::optional<FloorPoint> top = pixelAt(x, y, kWallTop)) {
            for (const LayoutWall& wall : l.walls) {
                if (onWall(wall, *top)) grabHeight_ = kWallTop;
            }
        }
    }
    if (const std::optional<FloorPoint> p = pixelAt(x, y, grabHeight_)) {
        editor_.press(*p);
        // Set even when press() grabbed nothing, so that the gesture is still closed by a
        // release().
        editing_ = true;
    }
}

void LivePass::followPointer() {
    fk_Input& input = display_.input();
    const bool left = input.getMouseStatus(fk_MOUSE1, false);
    // The other buttons are the camera's: with them the left button zooms, it does not edit.
    const bool camera =
        input.getMouseStatus(fk_MOUSE2, false) || input.getMouseStatus(fk_MOUSE3, false);
    int x, y;
    // The press comes with its own position, which the pointer may have left by now. If a gesture
    // is still open when a new press arrives, its release fell between two passes, so it is ended
    // before the new grab.
    if (display_.takeLeftPress(&x, &y)) {
        if (editing_) editor_.release();
        editing_ = false;
        if (!camera) grab(x, y);
    }
    if (!editing_) return;
    // The pointer's moves up to now count, also those that came with the release.
    if (!camera && editor_.grabbed() != LayoutEditor::Grabbed::kNothing) {
        if (const std::optional<FloorPoint> p = pointerAt(grabHeight_)) editor_.dragTo(*p);
    }
    // A press and release that both came since the last pass run through grab, drag and release in
    // this one call, since left is already up.
    if (!left || camera) {
        editor_.release();
        editing_ = false;
    }
}

// Two revisions are kept because showing and printing happen at different times. Say both are 4
// and a drag moves the editor to 5, 6 and 7: each is shown quietly. If the release leaves it at 7,
// changed is false but done is true, as reportedRevision_ is still 4, so 7 is planned once more
// and printed. A key's edit with nothing grabbed is both changed and done at once.
void LivePass::showEdits() {
    const bool dragging = editor_.grabbed() != LayoutEditor::Grabbed::kNothing;
    const uint64_t revision = editor_.revision();
    // Planned again in the pass of the edit, quietly while the drag goes on; printed once the
    // edit is done.
    const bool changed = revision != shownRevision_;
    const bool done = !dragging && reportedRevision_ != revision;
    if (changed || done) {
        if (done) text_ << "\n-- edited in the window --\n\n";
        // A drag's moves are taken in by the stage shown; the edit done gets a stage of its own.
        if (done || !stage_->move(shownLayout())) {
            // Reached in the middle of a drag only when move() returns false; done is then false
            // too, and the new stage prints nothing.
            restage(done, true);
        } else {
            // A replay counts in rings and ranks of the plan before the move, so a running one is
            // ended and the whole is shown.
            if (wavePass_ >= 0 || expansionPass_ >= 0) {
                wavePass_ = expansionPass_ = -1;
                overlay_.reached = taken_ = kWholeWave;
                stage_->showLayers(layers_);
            }
            overlay_.farthest = stage_->farthest();
            showSearches();
        }
        shownRevision_ = revision;
        if (done) reportedRevision_ = revision;
    }
    // Outside the test above, so that the stage learns of a selection that changed without a new
    // revision, and a stage just made learns of the current one.
    stage_->select(editor_.selection());
}

void LivePass::stepReplays() {
    // Each replay goes from its first ring or rank to its last in proportion to its passes,
    // then shows the whole.
    struct Replay {
        // References to the members, so that the one loop below advances both replays in place.
        int32_t& pass;
        int32_t& shown;
        int32_t first, last;
        int32_t passes;
    };
    // An expansion of 10 cells takes 40 passes, and one of 100 is held to 240 instead of 400. With
    // no cells the lower bound of 1 keeps the division below from being by zero.
    const int32_t cells = stage_->expansionLength();
    const Replay replays[] = {{wavePass_, overlay_.reached, 0, overlay_.farthest, kWavePasses},
                              {expansionPass_, taken_, -1, cells - 1,
                               std::clamp(cells * kPassesPerTaken, 1, kExpansionPasses)}};
    bool changed = false;
    for (const Replay& r : replays) {
        if (r.pass < 0) continue;
        ++r.pass;
        // With 10 cells, first is -1 and last is 9, so pass 20 of 40 shows -1 + 10 * 20 / 40 = 4.
        // The product is taken in 64 bits so that a large grid cannot overflow it.
        int32_t shown = r.first + int32_t(int64_t(r.last - r.first) * r.pass / r.passes);
        if (r.pass >= r.passes) {
            r.pass = -1;
            shown = kWholeWave;
        }
        // Passes often land on the value already shown: 45 rings over 90 passes advance only every
        // second pass. The stage is told only when a replay really moved.
        changed = changed || shown != r.shown;
        r.shown = shown;
    }
    if (changed) stage_->showLayers(layers_, overlay_.reached, taken_);
}

// The rows are built afresh each time, so a closed panel is simply an empty list. It has to run
// again whenever the stage, its results or searchPanel_ change.
void LivePass::showSearches() {
    overlay_.searches.clear();
    if (!searchPanel_) return;
    overlay_.searches.push_back({"search         length  expanded        ms", std::nullopt});
    if (stage_->searchesWait()) {
        overlay_.searches.push_back({stage_->searchesBeside() ? "searched behind the drag"
                                                              : "searched again when the drag ends",
                                     std::nullopt});
    }
    for (const LiveStage::SearchSummary& s : stage_->searches()) {
        std::string name = s.method->name;
        if (s.ranAs != name) name += " as " + std::string(s.ranAs);
        // The widths follow the heading's columns, which end at 21, 31 and 41, and "no path" with
        // its spaces fills the place of the length. A name over 12 characters pushes its row to
        // the right, and snprintf cuts the row at 95 characters.
        char line[96];
        if (s.found) {
            std::snprintf(line, sizeof line, "%-12s %8.2f %9zu %9.3f", name.c_str(), s.length,
                          s.expanded, s.milliseconds);
        } else {
            std::snprintf(line, sizeof line, "%-12s  no path %9zu %9.3f", name.c_str(), s.expanded,
                          s.milliseconds);
        }
        overlay_.searches.push_back({line, s.method->colour});
    }
}

// save() drops the recovery file itself when it succeeds, and Cancel leaves that file alone. If
// the file has changed on disk, the first answer of save can come back false and keep the window
// open; asking again then writes over it.
bool LivePass::mayClose(CloseQuestion& question) {
    if (!unsaved()) {
        recovery_->drop();
        return true;
    }
    switch (question.ask(path_ + " has unsaved edits: save them before closing?")) {
        case CloseAnswer::kSave:
            return save();
        case CloseAnswer::kDiscard:
            recovery_->drop();
            return true;
        case CloseAnswer::kCancel:
            break;
    }
    return false;
}

void LivePass::keepForRecovery(uint32_t now) {
    const uint64_t revision = editor_.revision();
    // Every new revision restarts the wait: edits at 0 and 700 ms are written once, from 1700 ms
    // on. A reload that moves the revision also comes this way, finds nothing unsaved and drops
    // the recovery file.
    if (revision != recoveryRevision_) {
        recoveryRevision_ = revision;
        lastEdit_ = now;
        recoveryDue_ = true;
    }
    if (!recoveryDue_ || uint32_t(now - lastEdit_) < kRecoveryQuietMs) return;
    // Cleared before the attempt, so a keep() that fails is reported once and tried again only
    // after another edit.
    recoveryDue_ = false;
    std::string message;
    if (!unsaved()) {
        recovery_->drop();  // the file holds the window's layout
    } else if (!recovery_->keep(layoutToml(editor_.layout(), fileText_), message)) {
        say(message, errors_);
    }
    if (recovery_->own()) overlay_.recovery.clear();  // a file found at the start is gone
}

// Describes what recovery_ found for the current path_, so on a switch it runs after moveTo().
// With nothing found it leaves the overlay alone, moveTo() having already emptied the old
// announcement.
void LivePass::announceRecovery() {
    const std::string& kept = recovery_->path();
    const std::string restores = keysFor(ExplorerKey::kRestore) + " restores ";
    const std::string meanwhile =
        "; until then it is left as it is and this window's edits "
        "are not kept for recovery";
    switch (recovery_->found()) {
        case RecoveryFile::Found::kNone:
            return;
        case RecoveryFile::Found::kNewer:
            overlay_.recovery = kept + " holds edits not saved when the view last ended (newer " +
                                "than " + path_ + "): " + restores + "them" + meanwhile;
            break;
        case RecoveryFile::Found::kOlder:
            overlay_.recovery =
                kept + " is older than " + path_ + ": " + restores + "its edits anyway" + meanwhile;
            break;
    }
    errors_ << overlay_.recovery << std::endl;
}

// Everything that can fail comes first: if the file cannot be read or parsed, the window, its
// layout and the announcement stay as they were, and the recovery file is not claimed.
void LivePass::restore() {
    std::string bytes, message;
    if (!recovery_->read(bytes, message)) {
        say(message, errors_);
        return;
    }
    Layout layout;
    LayoutError error;
    if (!parseLayout(bytes, recovery_->path(), layout, error)) {
        say(error.text(), errors_);
        return;
    }
    recovery_->claim();
    overlay_.recovery.clear();
    // fileLayout_ is left alone here, unlike in reload(), so the restored layout counts as unsaved
    // wherever it differs from the file. Any drag under way is given up, as what it held may not
    // exist in this layout.
    editor_.replaceWith(layout);
    editing_ = false;
    say("restored the edits of " + recovery_->path() + ": " + keysFor(ExplorerKey::kSave) +
            " saves them",
        text_);
}

// Writes the editor's layout, not shownLayout(), so the view's clearance switch never reaches the
// file. All that describes the file is updated only on success; after a refusal or a failure the
// edits remain unsaved and the recovery file stays.
bool LivePass::save() {
    const std::string bytes = layoutToml(editor_.layout(), fileText_);
    std::string message;
    // changedOnDisk_ is the leave to overwrite: a file found changed is refused once, which sets
    // the flag, and the next save passes it as true.
    switch (file_.save(bytes, changedOnDisk_, message)) {
        case LayoutFile::Saved::kSaved:
            // Kept so that reread() recognises this very write when the watch reports it.
            ownSave_ = bytes;
            fileText_ = bytes;
            fileLayout_ = editor_.layout();
            changedOnDisk_ = false;
            overlay_.notice.clear();
            recovery_->drop();
            recoveryDue_ = false;
            say(message, text_);
            return true;
        case LayoutFile::Saved::kChangedOnDisk:
            changedOnDisk_ = true;  // said: the next save writes over it
            say(message, errors_);
            return false;
        case LayoutFile::Saved::kFailed:
            say(message, errors_);
            return false;
    }
    return false;
}

bool LivePass::mayLeave(const std::string& doing) {
    if (!unsaved()) return true;
    if (switching_.unsavedQuestion == nullptr) return false;  // no one to ask: nothing dropped
    switch (switching_.unsavedQuestion->ask(path_ + " has unsaved edits: save them before " +
                                            doing + "?")) {
        case CloseAnswer::kSave:
            return save();
        // The recovery file is not dropped yet: the user may still cancel the question for a path,
        // and the edits then stay in the window. moveTo() drops it once the switch is certain.
        case CloseAnswer::kDiscard:
            return true;
        case CloseAnswer::kCancel:
            break;
    }
    return false;
}

// Must run before reload(), which makes editor and file equal: only until then can unsaved() tell
// whether edits were discarded. The drop also has to precede the emplace, while recovery_ still
// belongs to the old path.
void LivePass::moveTo(const std::string& path) {
    // Edits still unsaved here were dropped by the user: their recovery file goes with them.
    if (unsaved()) recovery_->drop();
    if (switching_.watchFile) {
        // Assigning ownWatch_ destroys the watch of a file opened earlier, so watch_ is pointed at
        // the new one straight away. pass() uses watch_ without a test, so watchFile has to return
        // a watch.
        ownWatch_ = switching_.watchFile(path);
        watch_ = ownWatch_.get();
    }
    // A change still waiting to settle belonged to the file being left.
    changePending_ = false;
    path_ = path;
    file_ = LayoutFile(path_, operations_);
    recovery_.emplace(path_, operations_);
    recoveryDue_ = false;
    overlay_.problem.clear();
    overlay_.recovery.clear();
}

void LivePass::saveAs() {
    if (switching_.paths == nullptr) return;
    const std::optional<std::string> chosen = switching_.paths->ask(PathPurpose::kSaveAs, path_);
    if (!chosen) return;
    const std::string bytes = layoutToml(editor_.layout(), fileText_);
    // The chooser asked before a file is replaced; its bytes are still kept as FILE.bak.
    LayoutFile target(*chosen, operations_);
    target.readAs(bytesOf(*chosen));
    std::string message;
    if (target.save(bytes, true, message) != LayoutFile::Saved::kSaved) {
        say(message, errors_);
        return;
    }
    // Done before moveTo(), while recovery_ is still the one for the old name.
    recovery_->drop();  // the edits are saved, under the new name
    fileLayout_ = editor_.layout();
    moveTo(*chosen);
    // target did the saving, so it takes the place of the fresh LayoutFile made by moveTo(). The
    // stage is kept as it is, because the layout shown has not changed, only the file it belongs
    // to.
    file_ = target;
    ownSave_ = bytes;
    fileText_ = bytes;
    changedOnDisk_ = false;
    overlay_.notice.clear();
    announceRecovery();
    say(message, text_);
}

// The unsaved edits are settled before a path is asked for, so a cancel at either question, or a
// failed save, ends the switch with the current file still in place.
void LivePass::open() {
    if (switching_.paths == nullptr || !mayLeave("opening another layout")) return;
    const std::optional<std::string> chosen = switching_.paths->ask(PathPurpose::kOpen, path_);
    if (!chosen) return;
    // One reading serves both the parse and reload(), so the layout and the text kept beside it
    // agree.
    const std::optional<std::string> bytes = bytesOf(*chosen);
    Layout layout;
    LayoutError error;
    // A file that cannot be used leaves the window as it was.
    if (!(bytes ? parseLayout(*bytes, *chosen, layout, error)
                : readLayout(*chosen, layout, error))) {
        say(error.text(), errors_);
        return;
    }
    moveTo(*chosen);
    reload(layout, bytes, "opened");
    announceRecovery();
}

void LivePass::startNew() {
    if (switching_.paths == nullptr || !mayLeave("starting a new layout")) return;
    const std::optional<std::string> chosen = switching_.paths->ask(PathPurpose::kNew, path_);
    if (!chosen) return;
    moveTo(*chosen);
    // A file already there is not read: the first save keeps it as FILE.bak.
    reload(newLayout(), std::nullopt, "a new layout");
    // Set after reload(), which empties the notice.
    overlay_.notice = newLayoutNotice(path_);
    announceRecovery();
}

// Called with false when the watch has settled and with true for the reload key, which reads the
// file even over unsaved edits or over the view's own last save.
void LivePass::reread(bool dropEdits) {
    const std::optional<std::string> bytes = bytesOf(path_);
    // The test of bytes comes first because two empty optionals compare equal: a deleted file,
    // with nothing saved by the view, would otherwise pass for its own save.
    if (!dropEdits && bytes && bytes == ownSave_) {
        // The view's own save, or the file back to it: the window already shows it.
        overlay_.problem.clear();
        overlay_.notice.clear();
        changedOnDisk_ = false;
        return;
    }
    Layout layout;
    LayoutError error;
    const bool good =
        bytes ? parseLayout(*bytes, path_, layout, error) : readLayout(path_, layout, error);
    if (!good) {
        const std::string problem = error.text();
        // Said once for each new problem, not at every change that keeps it.
        if (problem != overlay_.problem) errors_ << problem << std::endl;
        overlay_.problem = problem;
        return;
    }
    overlay_.problem.clear();
    if (dropEdits || !unsaved()) {
        reload(layout, bytes);
        return;
    }
    // Unsaved edits are not read over: they stay on screen until the user says.
    changedOnDisk_ = true;
    overlay_.notice = path_ + " changed on disk; the window keeps its unsaved edits: Ctrl+S " +
                      "writes them (the file on disk kept as " + file_.backupPath() +
                      "), Ctrl+R reads the file and drops them";
    errors_ << overlay_.notice << std::endl;
}

// Makes layout both the file's and the editor's, so that unsaved() is false afterwards. With
// nullopt for bytes, as for a new layout, file_ is told that nothing was read and the kept text is
// empty.
void LivePass::reload(const Layout& layout, const std::optional<std::string>& bytes,
                      const char* how) {
    file_.readAs(bytes);
    fileText_ = bytes.value_or("");
    fileLayout_ = layout;
    // The window no longer shows the view's last save. Were its bytes kept, a file that later
    // returned to them would be taken in reread() for one already shown.
    ownSave_.reset();
    changedOnDisk_ = false;
    overlay_.notice.clear();
    editor_.reset(layout);
    editing_ = false;
    clearance_ = layout.planning.clearance > 0.0;
    // Taken after the editor's reset, so that showEdits() does not treat the layout read as an
    // edit and plan and print it a second time.
    shownRevision_ = reportedRevision_ = editor_.revision();
    text_ << "\n-- " << path_ << " " << how << " --\n\n";
    restage(true, false);
}

// For passing events: a later line replaces this one in the overlay, and pass() clears it after
// kStatusMs. Lasting conditions go into the overlay's notice, problem and recovery fields instead.
void LivePass::say(const std::string& line, std::ostream& out) {
    out << line << std::endl;
    overlay_.status = line;
    statusSince_ = clock_.timeGetTime();
}

// Works on a copy, so the editor's layout keeps its own clearance. With the switch on, a clearance
// of 0.3 in the layout is used as it is, while 0 is replaced through clearByBallRadius(); with it
// off, either is removed.
Layout LivePass::shownLayout() const {
    Layout l = editor_.layout();
    PlanningOptions& p = l.planning;
    if (!clearance_) {
        p.noClearance();
    } else if (p.clearance <= 0.0) {
        p.clearByBallRadius();
    }
    return l;
}

void LivePass::restage(bool report, bool restartMotions) {
    // The stage shown goes first, its view kept: a large grid's two stages would not fit in
    // memory together.
    const LiveStage::View view = stage_->view();
    // From here until show(), stage_ is null and the overlay's camera points into the stage just
    // destroyed, so nothing in between may read either of them.
    stage_.reset();
    auto next = report ? std::make_unique<LiveStage>(shownLayout(), display_, layers_, method_,
                                                     text_, formatted_)
                       : std::make_unique<LiveStage>(shownLayout(), display_, layers_, method_,
                                                     LiveStage::Report{});
    next->takeView(view, restartMotions);
    // The replays counted through the old plan, so both are stopped and the new stage is shown
    // whole.
    wavePass_ = expansionPass_ = -1;
    overlay_.reached = taken_ = kWholeWave;
    show(std::move(next));
}

// Each new stage has to come in through here: the overlay holds a pointer to the stage's camera
// and a view of its map, and both must be replaced together with the stage.
void LivePass::show(std::unique_ptr<LiveStage> stage) {
    stage_ = std::move(stage);
    overlay_.camera = &stage_->camera();
    overlay_.grid = stage_->plan().map.view();
    overlay_.farthest = stage_->farthest();
    overlay_.numbers = layers_.numbers;
    overlay_.unit = stage_->plan().printedUnit();
    showSearches();
}
