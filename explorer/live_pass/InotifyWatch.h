#pragma once

#include <memory>
#include <string>
#include <utility>

#include "explorer/live_pass/FileWatch.h"

// Linux's inotify on the file's folder, filtered by the file's name: a save in place and a
// new file renamed over it both show, and so do a deletion and the file's return.
class InotifyWatch : public FileWatch {
  public:
    // Null where inotify cannot be had (no such call, no folder, out of watches).
    static std::unique_ptr<InotifyWatch> open(const std::string& path);
    ~InotifyWatch() override;
    InotifyWatch(const InotifyWatch&) = delete;
    InotifyWatch& operator=(const InotifyWatch&) = delete;

    bool changed() override;

  private:
    InotifyWatch(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}

    int fd_;
    std::string name_;
};
