#include "explorer/live_window/ExplorerWindow.h"

#include <FL/Fl.H>

#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "explorer/live_window/PngPicture.h"
#include "file_replace/AtomicReplace.h"

namespace {

// The chord of the key FLTK says went down, in the keys table's terms.
std::optional<KeyChord> chordOf(int keysym, const char* text, int state) {
    static const std::pair<int, int> named[] = {
        {FL_Enter, kEnterKey},   {FL_KP_Enter, kEnterKey},
        {FL_Delete, kDeleteKey}, {FL_BackSpace, kBackSpaceKey},
        {FL_Left, kLeftKey},     {FL_Right, kRightKey},
        {FL_Up, kUpKey},         {FL_Down, kDownKey},
        {FL_F + 1, kF1Key},      {FL_F + 12, kF12Key}};
    KeyChord chord;
    chord.ctrl = (state & FL_CTRL) != 0;
    chord.shift = (state & FL_SHIFT) != 0;
    if (keysym >= 'a' && keysym <= 'z') {
        chord.key = keysym;
        return chord;
    }
    for (const auto& [fltk, key] : named) {
        if (keysym == fltk) {
            chord.key = key;
            return chord;
        }
    }
    // A character typed with Shift or another layout's key, such as '?'.
    if (text != nullptr && text[0] != '\0' && text[1] == '\0' && text[0] > ' ' && text[0] < 0x7f) {
        chord.key = text[0];
        return chord;
    }
    return std::nullopt;
}

std::optional<ExplorerKey> explorerKeyOf(int keysym, const char* text, int state) {
    const std::optional<KeyChord> chord = chordOf(keysym, text, state);
    return chord ? explorerKeyOf(*chord) : std::nullopt;
}

}  // namespace

void ExplorerWindow::viewSize(int* width, int* height) {
    *width = w();
    *height = h();
}

bool ExplorerWindow::takeLeftPress(int* x, int* y) {
    if (!leftPressed_) return false;
    leftPressed_ = false;
    *x = pressX_;
    *y = pressY_;
    return true;
}

bool ExplorerWindow::nextKey(ExplorerKey* key) {
    forgetReleasedKeys();
    if (keys_.empty()) return false;
    *key = keys_.front();
    keys_.pop_front();
    return true;
}

void ExplorerWindow::forgetReleasedKeys() {
    // The key-up goes to FLTK's focus widget, which need not be this window (with the focus
    // following the pointer into it, no widget has the focus); FLTK's keymap follows every
    // release the program reads, wherever it goes.
    for (auto k = down_.begin(); k != down_.end();) {
        k = toolkitKeyDown(*k) ? std::next(k) : down_.erase(k);
    }
}

void ExplorerWindow::drawOver() {
    // Before the kit's draw hook, so that a capture holds the overlay too.
    if (!context_valid()) painter_.forgetContext();
    if (overlay_ != nullptr) painter_.paint(*overlay_, pixel_w(), pixel_h());
    if (!pictureWanted_) return;
    // Read back as the capture reads it, once the overlay is drawn.
    PictureWritten result{*pictureWanted_, false, {}};
    pictureWanted_.reset();
    int width = 0, height = 0;
    const std::vector<unsigned char> rgb = readPicture(width, height);
    std::string png;
    result.written = encodePng(rgb, width, height, png, result.why) &&
                     replaceAtomically(FileOperations::system(), result.path, png, result.why);
    pictureWritten_ = std::move(result);
}

std::optional<ExplorerWindow::PictureWritten> ExplorerWindow::takePictureWritten() {
    std::optional<PictureWritten> result = std::move(pictureWritten_);
    pictureWritten_.reset();
    return result;
}

int ExplorerWindow::handle(int event) {
    switch (event) {
        case FL_KEYDOWN:
        case FL_SHORTCUT: {
            const int keysym = Fl::event_key();
            const std::optional<ExplorerKey> key =
                explorerKeyOf(keysym, Fl::event_text(), Fl::event_state());
            if (!key) break;
            forgetReleasedKeys();  // this key's own press is in FLTK's keymap already
            if (down_.insert(keysym).second) keys_.push_back(*key);
            return 1;
        }
        case FL_KEYUP:
            if (down_.erase(Fl::event_key()) > 0) return 1;
            break;
        case FL_UNFOCUS:
            down_.clear();  // a release elsewhere is never seen here
            break;
        case FL_PUSH:
            if (Fl::event_button() == FL_LEFT_MOUSE) {
                leftPressed_ = true;
                pressX_ = Fl::event_x();
                pressY_ = Fl::event_y();
            }
            break;
        case FL_MOUSEWHEEL:
            // Ctrl + wheel turns the selected wall, notch by notch, and does not zoom.
            if (Fl::event_state() & FL_CTRL) {
                const int notches = Fl::event_dy();
                for (int k = 0; k < (notches < 0 ? -notches : notches); ++k) {
                    keys_.push_back(notches < 0 ? ExplorerKey::kTurnLeft : ExplorerKey::kTurnRight);
                }
                return 1;
            }
            break;
        default:
            break;
    }
    return fk_Window::handle(event);
}
