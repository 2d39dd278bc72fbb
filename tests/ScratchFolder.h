#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

// A folder of one test's own under the temporary folder, made anew (never one that is already
// there) and removed with all it holds when the test is done. CTest runs the tests of a program
// side by side, one process each, and another build's tests may run at the same time: a file
// name fixed in the test would be written by all of them at once.
class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& prefix) {
        namespace fs = std::filesystem;
        const fs::path base(testing::TempDir());
        std::random_device device;
        std::mt19937_64 random(
            (uint64_t(device()) << 32) ^ device() ^
            uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
            uint64_t(reinterpret_cast<uintptr_t>(this)));
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate = base / (prefix + "." + std::to_string(random()));
            std::error_code error;
            // Made here or not at all: a folder of that name made by anyone else is not taken.
            if (fs::create_directory(candidate, error)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot make a folder of its own under " + base.string());
    }
    ~ScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of the file `name` in the folder.
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};
