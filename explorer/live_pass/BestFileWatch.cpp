/*
 * Tries InotifyWatch first and falls back to PollingWatch when its open gives null, never
 * returning null.
 */
#include "explorer/live_pass/BestFileWatch.h"

#include "explorer/live_pass/InotifyWatch.h"
#include "explorer/live_pass/PollingWatch.h"

std::unique_ptr<FileWatch> watchFile(const std::string& path) {
    if (std::unique_ptr<FileWatch> notified = InotifyWatch::open(path)) return notified;
    return std::make_unique<PollingWatch>(path);
}
