#pragma once

#include <string>

#include "explorer/layout_document/LayoutFile.h"

// FILE.recovery beside a layout file: the window's unsaved layout, kept so that a crash or a
// kill does not lose the edits, and written atomically as a save is.
//
// The view writes over and removes only a recovery file of its own: one it wrote, or one the
// user restored. One found at the start may be the only copy of an earlier session's edits: it
// stays as it is until the user restores it or removes it, and until then the window's own
// edits are not kept in it.
class RecoveryFile {
  public:
    // The recovery file found at the start, against the layout file's time of change.
    enum class Found { kNone, kNewer, kOlder };  // kOlder: not newer than the layout file

    // `operations` (tests) replaces the file operations of the writes.
    explicit RecoveryFile(const std::string& layoutPath,
                          LayoutFile::Operations* operations = nullptr);

    const std::string& path() const { return path_; }
    Found found() const { return found_; }
    // Whether the file is the view's own to write over and remove. A file found at the start
    // becomes so once restored or gone.
    bool own();

    // Writes `bytes` to the file if it is the view's own. False, with `message` saying why,
    // when the write failed.
    bool keep(const std::string& bytes, std::string& message);
    // Removes the file if it is the view's own.
    void drop();
    // The file's bytes; false, with `message` saying why, when there is none or it cannot be
    // read.
    bool read(std::string& bytes, std::string& message);
    // The user took the file's edits into the window: from now on it is the view's own.
    void claim() { own_ = true; }

  private:
    std::string path_;
    LayoutFile::Operations plain_;
    LayoutFile::Operations* ops_;
    Found found_ = Found::kNone;
    bool own_ = true;
};
