#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "loop/CaptureOptions.h"

class fk_Window;

// A picture of the kit window taken from inside the program (--capture FILE.ppm --after N):
// the frame drawn after N world updates, read back from the GL buffer before it is shown and
// written as a binary PPM. The frame loop counts the updates, draws the due frame even when
// the pacer would skip it, and ends once the picture is written. Reading the buffer rather
// than the screen gives the picture wherever the screen does not show it (Wine paints a GL
// child window black).
class FrameCapture {
  public:
    explicit FrameCapture(CaptureOptions options) : options_(std::move(options)) {}
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;
    // A file opened for the picture and never written (the window was closed first) is
    // removed.
    ~FrameCapture();

    // Creates or empties the file now, so that a path that cannot be written is refused
    // before the program starts. False with a one-line reason in `problem`.
    bool open(std::string& problem);

    // Takes the picture in the window's drawing that comes after the due update. The capture
    // must outlive the window's drawing: the window keeps a hook that calls it.
    void watch(fk_Window& view);
    void countUpdate() { ++updates_; }
    // The next drawing is the one to take.
    bool due() const { return !written_ && updates_ == options_.after; }
    // True once the picture is written; throws std::runtime_error when writing it failed.
    bool taken() const;

  private:
    void drawn(fk_Window& view);

    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    CaptureOptions options_;
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::uint64_t updates_ = 0;
    bool written_ = false;
    std::string failure_;
};

// The capture a program's command line asks for, in one call for a program's entry: `capture`
// stays empty when none is asked for. Arguments other than the capture's are left in `rest`
// (see takeCaptureOptions). An unusable option or file gives one line "PROGRAM: reason" on
// `errors` and false: the program then ends with exit code 2.
bool captureFromCommandLine(int argc, const char* const* argv, const char* program,
                            std::ostream& errors, std::optional<FrameCapture>& capture,
                            std::vector<const char*>& rest);
