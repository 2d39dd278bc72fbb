/*
 * Turns key presses into queued explorer keys and paints the overlay over the finished 3D picture.
 * handle() queues a key at its first press and keeps it in down_ until its release, so repeats add
 * nothing, and nextKey() hands the queue out oldest first. Events not claimed here go on to
 * fk_Window.
 */
#include "tools/ExplorerWindow.h"

#include <FL/Fl.H>

#include <optional>

namespace {

std::optional<ExplorerKey> explorerKeyOf(int keysym, const char* text) {
    // The question mark is matched by the typed text, since the key that gives it differs between
    // keyboards.
    if (keysym == FL_F + 1 || (text != nullptr && text[0] == '?')) return ExplorerKey::kHelp;
    switch (keysym) {
        case 'r':
            return ExplorerKey::kRace;
        case 'd':
            return ExplorerKey::kShading;
        case 'b':
            return ExplorerKey::kMarks;
        case 'n':
            return ExplorerKey::kNumbers;
        default:
            return std::nullopt;
    }
}

}  // namespace

bool ExplorerWindow::nextKey(ExplorerKey* key) {
    if (keys_.empty()) return false;
    *key = keys_.front();
    keys_.pop_front();
    return true;
}

void ExplorerWindow::draw() {
    fk_Window::draw();
    if (overlay_ != nullptr && getScene() != nullptr) {
        painter_.paint(*overlay_, pixel_w(), pixel_h());
    }
}

int ExplorerWindow::handle(int event) {
    switch (event) {
        case FL_KEYDOWN:
        case FL_SHORTCUT: {
            const int keysym = Fl::event_key();
            const std::optional<ExplorerKey> key = explorerKeyOf(keysym, Fl::event_text());
            if (!key) break;
            // The insertion fails for a key already down: N held gives one kNumbers, though its
            // repeats are still claimed.
            if (down_.insert(keysym).second) keys_.push_back(*key);
            return 1;
        }
        case FL_KEYUP:
            if (down_.erase(Fl::event_key()) > 0) return 1;
            break;
        case FL_UNFOCUS:
            down_.clear();  // a release elsewhere is never seen here
            break;
        default:
            break;
    }
    return fk_Window::handle(event);
}
