#pragma once

#include <string>
#include <utility>

#include "explorer/live_pass/CloseQuestion.h"

// The close's question in FLTK's own modal dialog, a top-level window of its own titled
// `title`: Save (Enter or S), Discard (D) and Cancel (Escape). The dialog runs its own event
// loop until it is answered; closing it is Cancel.
class CloseDialog : public CloseQuestion {
  public:
    explicit CloseDialog(std::string title) : title_(std::move(title)) {}
    CloseAnswer ask(const std::string& question) override;
    // The title follows the layout shown.
    void retitle(std::string title) { title_ = std::move(title); }

  private:
    std::string title_;
};
