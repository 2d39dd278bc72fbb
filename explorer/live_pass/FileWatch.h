#pragma once

// Tells when a file may have changed on disk: written in place, replaced by a rename, deleted
// or created again. Asked once a pass; never blocks.
class FileWatch {
  public:
    virtual ~FileWatch() = default;
    // True when something may have happened to the file since the last call.
    virtual bool changed() = 0;
};
