#include "explorer/live_window/CloseDialog.h"

#include <FL/fl_ask.H>

CloseAnswer CloseDialog::ask(const std::string& question) {
    fl_message_title(title_.c_str());
    // Right to left: Cancel (Escape, and the dialog's own close), Save (Enter), Discard.
    switch (fl_choice("%s", "Cancel", "&Save", "&Discard", question.c_str())) {
        case 1:
            return CloseAnswer::kSave;
        case 2:
            return CloseAnswer::kDiscard;
        default:
            return CloseAnswer::kCancel;
    }
}
