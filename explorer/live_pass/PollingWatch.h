#pragma once

#include <cstdint>
#include <string>

#include "explorer/live_pass/FileWatch.h"

// Compares the file's modification time (to the file system's own resolution) and size, or its
// absence, with the last call's.
class PollingWatch : public FileWatch {
  public:
    explicit PollingWatch(std::string path);
    bool changed() override;

  private:
    struct Look {
        bool exists = false;
        int64_t modified = 0;
        uintmax_t size = 0;
        bool operator!=(const Look& o) const {
            return exists != o.exists || modified != o.modified || size != o.size;
        }
    };
    Look look() const;

    std::string path_;
    Look last_;
};
