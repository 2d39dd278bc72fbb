#pragma once

#include <optional>
#include <string>

#include "file_replace/FileOperations.h"

// The file a layout was read from and is saved to, and what is known of its bytes on disk.
//
// A save never leaves a half-written file: the new bytes go to a temporary file in the same
// folder, are flushed to the disk and then renamed over the old file. If anything fails, the
// old file is left as it was and the temporary file is removed. Bytes on disk that this object
// did not write itself (the user's own file, with its comments) are first kept beside it as
// FILE.bak, so nothing the user wrote is lost by a save. A save over a file that changed on
// disk since it was read is refused unless the caller says to overwrite it.
class LayoutFile {
  public:
    // The file operations a save makes, replaceable so that tests can make each one fail.
    using Operations = FileOperations;

    enum class Saved {
        kSaved,          // the file now holds the bytes
        kChangedOnDisk,  // refused: the file changed since it was read; nothing written
        kFailed,         // an operation failed; the file is as it was
    };

    explicit LayoutFile(std::string path, Operations* operations = nullptr);

    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

    // Records the bytes just read from the file (nullopt: there was none).
    void readAs(std::optional<std::string> bytes);

    // Writes `bytes` to the file as described above. `message` says in one line what
    // happened, for the window and the console.
    Saved save(const std::string& bytes, bool overwriteChanged, std::string& message);

  private:
    std::string path_;
    Operations* ops_;
    std::optional<std::string> known_;        // the file's bytes as last read or written here
    std::optional<std::string> lastWritten_;  // the bytes this object last saved
};
