#pragma once

#include <optional>
#include <string>

// What a path is asked for: a layout to open, a new name to save under, or where a new layout
// will be saved.
enum class PathPurpose { kOpen, kSaveAs, kNew };

// Asks the user for a layout's path and waits for the answer. The program asks in the
// system's file chooser; tests answer it themselves.
class PathQuestion {
  public:
    virtual ~PathQuestion() = default;
    // The path chosen, or nullopt when the user cancelled. `current` is the layout shown, for
    // the chooser's folder.
    virtual std::optional<std::string> ask(PathPurpose purpose, const std::string& current) = 0;
};
