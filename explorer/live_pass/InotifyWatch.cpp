/*
 * Watches the folder that holds the file through a non-blocking inotify descriptor, because a
 * watch on the file itself would stay with the old inode once a new file is renamed over it.
 * open() makes the descriptor and hands it to the object, changed() empties the queue of events
 * and tells whether one concerned the file, and the destructor closes the descriptor. Off Linux,
 * open() gives null.
 */
#include "explorer/live_pass/InotifyWatch.h"

#ifdef __linux__

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

std::unique_ptr<InotifyWatch> InotifyWatch::open(const std::string& path) {
    const std::filesystem::path file(path);
    std::string folder = file.parent_path().string();
    // A bare name such as a.toml has an empty parent path, which names no folder to watch.
    if (folder.empty()) folder = ".";
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    const uint32_t events = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE |
                            IN_MOVED_FROM | IN_MOVED_TO;
    if (inotify_add_watch(fd, folder.c_str(), events) < 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<InotifyWatch>(new InotifyWatch(fd, file.filename().string()));
}

InotifyWatch::~InotifyWatch() {
    close(fd_);
}

bool InotifyWatch::changed() {
    bool ours = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;  // EAGAIN: nothing more for now
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // The folder itself gone or its watch dropped: say so, the reader will tell.
            if (event->mask & (IN_IGNORED | IN_Q_OVERFLOW)) ours = true;
            if (event->len > 0 && name_ == event->name) ours = true;
            // Records differ in length: len counts the name and its padding after the fixed
            // header.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return ours;
}

#else

std::unique_ptr<InotifyWatch> InotifyWatch::open(const std::string&) {
    return nullptr;
}

InotifyWatch::~InotifyWatch() = default;

bool InotifyWatch::changed() {
    return false;
}

#endif
