#pragma once

#include <memory>
#include <string>

// Tells when a file may have changed on disk: written in place, replaced by a rename, deleted
// or created again. Asked once a pass; never blocks.
class FileWatch {
  public:
    virtual ~FileWatch() = default;
    // True when something may have happened to the file since the last call.
    virtual bool changed() = 0;
};

// The best watch the platform gives for `path`: the kernel's notifications on its folder where
// there are any (Linux), else a look at its modification time and size at every call.
std::unique_ptr<FileWatch> watchFile(const std::string& path);
