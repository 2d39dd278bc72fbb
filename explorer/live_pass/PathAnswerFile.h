#pragma once

#include <optional>
#include <string>

#include "explorer/live_pass/PathQuestion.h"

// Path questions answered from a text file instead of a chooser, so that a script can drive the
// view (LAYOUT_EXPLORER_PATH_ANSWERS names the file): each question takes the file's first line
// and leaves the rest for the next one. No file, or an empty line, is a cancel.
class PathAnswerFile : public PathQuestion {
  public:
    static constexpr const char* kEnvironment = "LAYOUT_EXPLORER_PATH_ANSWERS";

    explicit PathAnswerFile(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> ask(PathPurpose purpose, const std::string& current) override;

  private:
    std::string path_;
};
