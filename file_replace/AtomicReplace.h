#pragma once

#include <string>

#include "file_replace/FileOperations.h"

// A file replaced whole or not at all: the new bytes go to a temporary file in the same folder
// (PATH.saving-PID), are flushed to the disk and closed, and only then renamed over PATH. If
// anything fails, PATH is left as it was and the temporary file is removed.

// Writes `bytes` to `path` as above. False with a short reason in `why` (strerror's words).
bool replaceAtomically(FileOperations& ops, const std::string& path, const std::string& bytes,
                       std::string& why);

// Whether a replacement of `path` can be made: `path` is no folder and its folder takes a new
// file (tried with the temporary file, removed at once). Nothing at `path` is touched. False
// with a short reason in `why`.
bool canReplace(FileOperations& ops, const std::string& path, std::string& why);
