// The watches of the live view on real files: a save in place (also one that keeps the size), a
// new file renamed over the watched one (also one of the same size, soon after), a deletion and
// the file's return all show, and a change to another file of the folder does not (for the
// watch that can tell).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "explorer/live_pass/InotifyWatch.h"
#include "explorer/live_pass/PollingWatch.h"
#include "tests/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class FileWatchTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        folder_ = scratch_.path();
        file_ = folder_ / "layout.toml";
        writeFile(file_, "start = [0, 0]\n");
        if (std::string(GetParam()) == "inotify") {
            watch_ = InotifyWatch::open(file_.string());
#ifndef __linux__
            GTEST_SKIP() << "no inotify here";
#endif
            ASSERT_NE(watch_, nullptr);
        } else {
            watch_ = std::make_unique<PollingWatch>(file_.string());
        }
    }
    void TearDown() override {
        watch_.reset();
    }

    ScratchFolder scratch_{"file_watch_test"};
    fs::path folder_, file_;
    std::unique_ptr<FileWatch> watch_;
};

TEST_P(FileWatchTest, EveryWayOfChangingTheFileShows) {
    const fs::path other = folder_ / "layout.toml.new";
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"saved in place", [&] { writeFile(file_, "start = [1, 1]\ngoal = [2, 2]\n"); }},
        // Only the modification time tells this one: given a time of its own, two seconds on,
        // whatever the resolution of the file system's clock.
        {"saved in place, one digit edited",
         [&] {
             const uintmax_t size = fs::file_size(file_);
             const fs::file_time_type modified = fs::last_write_time(file_);
             writeFile(file_, "start = [1, 1]\ngoal = [2, 3]\n");
             fs::last_write_time(file_, modified + std::chrono::seconds(2));
             ASSERT_EQ(fs::file_size(file_), size);
         }},
        {"a new file renamed over it",
         [&] {
             writeFile(other, "start = [3, 3]\n");
             fs::rename(other, file_);
         }},
        // Only the modification time tells this one, at the file system's own resolution: a
        // save a person makes right after another, far less than a second later.
        {"a new file of the same size renamed over it 50 ms later",
         [&] {
             std::this_thread::sleep_for(std::chrono::milliseconds(50));
             writeFile(other, "start = [3, 4]\n");
             fs::rename(other, file_);
         }},
        {"deleted", [&] { fs::remove(file_); }},
        {"back again", [&] { writeFile(file_, "start = [4, 4]\ngoal = [5, 5]\n[grid]\n"); }},
    };
    EXPECT_FALSE(watch_->changed());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_TRUE(watch_->changed());
        EXPECT_FALSE(watch_->changed());  // told once
    }
}

TEST(InotifyWatchTest, OtherFilesOfTheFolderAreNotTheFile) {
#ifdef __linux__
    const ScratchFolder scratch("file_watch_test");
    const fs::path& folder = scratch.path();
    const fs::path file = folder / "layout.toml";
    writeFile(file, "start = [0, 0]\n");
    const std::unique_ptr<InotifyWatch> watch = InotifyWatch::open(file.string());
    ASSERT_NE(watch, nullptr);
    writeFile(folder / ".layout.toml.swp", "x");
    writeFile(folder / "layout.toml~", "y");
    EXPECT_FALSE(watch->changed());
#else
    GTEST_SKIP() << "no inotify here";
#endif
}

INSTANTIATE_TEST_SUITE_P(Watches, FileWatchTest, testing::Values("inotify", "polling"));

}  // namespace
