#include "explorer/live_pass/PollingWatch.h"

#include <filesystem>
#include <system_error>
#include <utility>

PollingWatch::PollingWatch(std::string path) : path_(std::move(path)), last_(look()) {}

PollingWatch::Look PollingWatch::look() const {
    std::error_code error;
    Look now;
    const auto modified = std::filesystem::last_write_time(path_, error);
    if (error) return now;
    const uintmax_t size = std::filesystem::file_size(path_, error);
    if (error) return now;
    now.exists = true;
    now.modified = int64_t(modified.time_since_epoch().count());
    now.size = size;
    return now;
}

bool PollingWatch::changed() {
    const Look now = look();
    const bool differs = now != last_;
    last_ = now;
    return differs;
}
