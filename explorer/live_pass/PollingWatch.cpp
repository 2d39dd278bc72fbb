#include "explorer/live_pass/PollingWatch.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <filesystem>
#include <system_error>
#endif

PollingWatch::PollingWatch(std::string path) : path_(std::move(path)), last_(look()) {}

PollingWatch::Look PollingWatch::look() const {
    Look now;
#ifdef _WIN32
    // The system's own times, in 100 ns steps: the C++ library's on Windows are whole seconds,
    // which miss a save of the same size made within the second of the last one. The path is
    // taken as fopen takes it, in the system's code page.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path_.c_str(), GetFileExInfoStandard, &data)) return now;
    now.exists = true;
    now.modified = int64_t((uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                           data.ftLastWriteTime.dwLowDateTime);
    now.size = (uintmax_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
#else
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path_, error);
    if (error) return now;
    const uintmax_t size = std::filesystem::file_size(path_, error);
    if (error) return now;
    now.exists = true;
    now.modified = int64_t(modified.time_since_epoch().count());
    now.size = size;
#endif
    return now;
}

bool PollingWatch::changed() {
    const Look now = look();
    const bool differs = now != last_;
    last_ = now;
    return differs;
}
