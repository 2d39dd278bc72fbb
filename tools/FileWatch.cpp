/*
 * Prefers change notification and falls back to polling when InotifyWatch cannot open the path.
 */
#include "tools/FileWatch.h"

#include "tools/InotifyWatch.h"
#include "tools/PollingWatch.h"

std::unique_ptr<FileWatch> watchFile(const std::string& path) {
    if (std::unique_ptr<FileWatch> notified = InotifyWatch::open(path)) return notified;
    return std::make_unique<PollingWatch>(path);
}
