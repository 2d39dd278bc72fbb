// The capture's command-line options: taken out of the arguments when given together and
// usable, refused with one line otherwise, and every other argument left for the program; and
// the capture's check, before the window, that its picture can be written.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "loop/CaptureOptions.h"
#include "loop/FrameCapture.h"
#include "tests/ScratchFolder.h"

namespace {

// Each options case goes through parse(), which runs takeCaptureOptions on a made-up command line
// and gathers its verdict, options, remaining arguments and message into one Parsed. Three
// table-driven tests compare that result for accepted, absent and refused options. The last test
// asks a FrameCapture about several paths in a scratch folder, then lists the folder and rereads
// the existing picture after each. Its rows share that folder, so each relies on the earlier ones
// having left it unchanged.
struct Parsed {
    bool ok;
    // Empty both when no option was given and when the options were refused; only ok tells the two
    // apart.
    std::optional<CaptureOptions> options;
    std::vector<std::string> rest;
    std::string problem;
};

Parsed parse(std::vector<const char*> args) {
    // Takes the place of argv[0], so every expected rest begins with "prog" and even the empty
    // case passes one argument.
    args.insert(args.begin(), "prog");
    Parsed p;
    std::vector<const char*> rest;
    p.ok =
        takeCaptureOptions(static_cast<int>(args.size()), args.data(), p.options, rest, p.problem);
    // Copied into strings so that the tests' == compares characters; on const char* it would
    // compare addresses.
    p.rest.assign(rest.begin(), rest.end());
    return p;
}

TEST(CaptureOptionsTest, UsableOptionsAreTakenOutAndTheRestKeptInOrder) {
    // An option takes the next argument as its value whatever it looks like: in the last row the
    // first "--after" is the path, and the second is the option, with 7. The third row's number is
    // 2^64 - 1, the largest that fits.
    const struct {
        std::vector<const char*> args;
        std::string path;
        std::uint64_t after;
        std::vector<std::string> rest;
    } kCases[] = {
        {{"--capture", "a.ppm", "--after", "0"}, "a.ppm", 0, {"prog"}},
        {{"--after", "300", "--capture", "dir/b.ppm"}, "dir/b.ppm", 300, {"prog"}},
        {{"x.toml", "--capture", "c.ppm", "--view", "--after", "18446744073709551615", "--png"},
         "c.ppm",
         18446744073709551615u,
         {"prog", "x.toml", "--view", "--png"}},
        {{"--capture", "--after", "--after", "7"}, "--after", 7, {"prog"}},  // a file named so
    };
    for (const auto& c : kCases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(p.ok) << p.problem;
        // Stops here on an empty optional, which the lines below would otherwise dereference.
        ASSERT_TRUE(p.options.has_value());
        EXPECT_EQ(p.options->path, c.path);
        EXPECT_EQ(p.options->after, c.after);
        EXPECT_EQ(p.rest, c.rest);
    }
}

TEST(CaptureOptionsTest, WithoutThemEveryArgumentStaysAndNothingIsAsked) {
    const struct {
        std::vector<const char*> args;
        std::vector<std::string> rest;  // the program's name first, then every argument in order
    } kCases[] = {
        {{}, {"prog"}},
        {{"anything", "-x", "--capturex", "3"}, {"prog", "anything", "-x", "--capturex", "3"}},
        {{"--Capture", "a.ppm", "-after", "2", "--after-all"},
         {"prog", "--Capture", "a.ppm", "-after", "2", "--after-all"}},  // look-alikes only
    };
    for (const auto& c : kCases) {
        const Parsed p = parse(c.args);
        // The rows hold 0, 4 and 5 arguments, so the count is enough to name the failing one.
        SCOPED_TRACE(c.args.size());
        EXPECT_TRUE(p.ok) << p.problem;
        EXPECT_FALSE(p.options.has_value());
        EXPECT_EQ(p.rest, c.rest);
        EXPECT_EQ(p.problem, "");
    }
}

TEST(CaptureOptionsTest, UnusableOptionsAreRefusedWithOneLineSayingWhy) {
    // The number must be plain digits: a sign, an exponent or a trailing letter is refused rather
    // than read in part. 18446744073709551616 is 2^64, one past the largest value, and must not
    // wrap to 0.
    const struct {
        std::vector<const char*> args;
        const char* says;
    } kCases[] = {
        {{"--capture"}, "--capture needs a file name"},
        {{"--capture", ""}, "--capture needs a file name"},
        {{"--capture", "a.ppm"}, "--capture needs --after N"},
        {{"--after", "3"}, "--after is given without --capture"},
        {{"--capture", "a.ppm", "--after"}, "--after needs a number"},
        {{"--capture", "a.ppm", "--after", "-1"}, "not \"-1\""},
        {{"--capture", "a.ppm", "--after", "+1"}, "not \"+1\""},
        {{"--capture", "a.ppm", "--after", ""}, "not \"\""},
        {{"--capture", "a.ppm", "--after", "12x"}, "not \"12x\""},
        {{"--capture", "a.ppm", "--after", "1e3"}, "not \"1e3\""},
        {{"--capture", "a.ppm", "--after", "18446744073709551616"}, "(0 or more)"},
        {{"--capture", "a.ppm", "--after", "1", "--after", "2"}, "--after is given twice"},
        {{"--capture", "a.ppm", "--capture", "b.ppm", "--after", "1"}, "--capture is given twice"},
    };
    for (const auto& c : kCases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(c.says);
        EXPECT_FALSE(p.ok);
        // Holds even where a usable path came before the fault, so no half-filled options get out.
        EXPECT_FALSE(p.options.has_value());
        EXPECT_NE(p.problem.find(c.says), std::string::npos) << p.problem;
        EXPECT_EQ(p.problem.find('\n'), std::string::npos);
    }
}

// A folder that takes no new file, whoever runs the test (root writes anywhere).
struct RefusingOperations : FileOperations {
    bool writeNew(const std::string&, const std::string&) override {
        // The false result carries no reason; the message expected for this case is built from
        // EACCES, so errno has to be set too.
        errno = EACCES;
        return false;
    }
};

// The set gives a fixed order, since directory_iterator promises none. Subfolders are named but
// not entered.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(FrameCaptureTest, TheCheckBeforeTheWindowWritesNothingAndRefusesWhatCannotBeReplaced) {
    const ScratchFolder scratch("capture_check");
    // The temporary stream is destroyed at the end of this statement, so the bytes are on disk
    // before any check runs.
    std::ofstream(scratch.file("kept.ppm"), std::ios::binary) << "the user's bytes";
    std::filesystem::create_directory(scratch.path() / "folder");
    RefusingOperations refusing;
    const struct {
        std::string path;
        // Set only in the last row, whose path is accepted in the second, so the refusal there can
        // come only from these operations.
        FileOperations* ops;
        const char* refusal;  // null: accepted
    } kCases[] = {
        {scratch.file("new.ppm"), nullptr, nullptr},
        {scratch.file("kept.ppm"), nullptr, nullptr},
        {scratch.file("folder"), nullptr, std::strerror(EISDIR)},
        {scratch.file("missing/new.ppm"), nullptr, std::strerror(ENOENT)},
        {scratch.file("kept.ppm"), &refusing, std::strerror(EACCES)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        const FrameCapture capture(CaptureOptions{c.path, 0}, c.ops);
        std::string problem;
        EXPECT_EQ(capture.checkWritable(problem), c.refusal == nullptr);
        if (c.refusal != nullptr) {
            EXPECT_EQ(problem, "cannot write " + c.path + ": " + c.refusal);
        }
        // Neither new.ppm nor a trial file may remain, whether the path was accepted or refused.
        EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"folder", "kept.ppm"}));
        std::ifstream kept(scratch.file("kept.ppm"), std::ios::binary);
        // The names alone would not show a file that had been emptied or overwritten in place.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "the user's bytes");
    }
}

}  // namespace
