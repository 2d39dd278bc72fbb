#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "file_replace/FileOperations.h"
#include "loop/CaptureOptions.h"

class fk_Window;

// A picture of the kit window taken from inside the program (--capture FILE.ppm --after N):
// the frame drawn after N world updates, with all the window draws over its scene, read back
// from the GL buffer before it is shown and written as a binary PPM. The frame loop counts the
// updates, draws the due frame even when the pacer would skip it, and ends once the picture is
// written. Reading the buffer rather than the screen gives the picture wherever the screen does
// not show it (Wine paints a GL child window black).
//
// The picture replaces the file whole or not at all (see AtomicReplace): a run that ends
// without it leaves a file already there as it was.
class FrameCapture {
  public:
    explicit FrameCapture(CaptureOptions options, FileOperations* operations = nullptr)
        : options_(std::move(options)),
          ops_(operations != nullptr ? operations : &FileOperations::system()) {}
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    const std::string& path() const { return options_.path; }

    // Checks now, writing nothing, that the picture can be written (the path is no folder and
    // its folder takes a new file), so that a path that cannot be written is refused before
    // the program starts. False with a one-line reason in `problem`.
    bool checkWritable(std::string& problem) const;
    // Whether the picture would replace the file at `path`, by whatever path or link (false
    // while nothing is at the capture's path).
    bool replaces(const std::string& path) const;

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

    CaptureOptions options_;
    FileOperations* ops_;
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
