#pragma once

#include <optional>
#include <string>

#include "explorer/live_pass/PathQuestion.h"

// The path questions in the system's own file chooser (FLTK's Fl_Native_File_Chooser): an
// open dialog for a layout to open, a save dialog, which asks before replacing a file, for a
// new name or a new layout. The chooser runs its own event loop until it is answered.
class NativePathDialog : public PathQuestion {
  public:
    std::optional<std::string> ask(PathPurpose purpose, const std::string& current) override;
};
