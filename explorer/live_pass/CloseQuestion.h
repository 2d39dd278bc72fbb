#pragma once

#include <string>

// What the user answers when the window is closed with unsaved edits.
enum class CloseAnswer {
    kSave,     // save the edits, then close
    kDiscard,  // close without them
    kCancel,   // keep the window and go on editing
};

// Asks the user the close's question and waits for the answer. The program asks in a dialog
// of the toolkit; tests answer it themselves.
class CloseQuestion {
  public:
    virtual ~CloseQuestion() = default;
    virtual CloseAnswer ask(const std::string& question) = 0;
};
