#include "explorer/live_window/ExplorerWindow.h"

#include <FL/Fl.H>

#include <optional>

namespace {

std::optional<ExplorerKey> explorerKeyOf(int keysym, const char* text, int state) {
    if (state & FL_CTRL) {
        switch (keysym) {
            case 'z':
                return state & FL_SHIFT ? ExplorerKey::kRedo : ExplorerKey::kUndo;
            case 'y':
                return ExplorerKey::kRedo;
            case 's':
                return ExplorerKey::kSave;
            case 'r':
                return ExplorerKey::kReload;
            default:
                return std::nullopt;  // Ctrl + a letter is never the letter's own key
        }
    }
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
        case 'a':
            return ExplorerKey::kAddWall;
        case FL_Delete:
        case FL_BackSpace:
            return ExplorerKey::kDeleteWall;
        case FL_Right:
            return ExplorerKey::kLonger;
        case FL_Left:
            return ExplorerKey::kShorter;
        case FL_Up:
            return ExplorerKey::kWider;
        case FL_Down:
            return ExplorerKey::kNarrower;
        case 'c':
            return ExplorerKey::kClearance;
        case 'w':
            return ExplorerKey::kWave;
        case 'e':
            return ExplorerKey::kWaveEnd;
        default:
            return std::nullopt;
    }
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
            const std::optional<ExplorerKey> key =
                explorerKeyOf(keysym, Fl::event_text(), Fl::event_state());
            if (!key) break;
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
