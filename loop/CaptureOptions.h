#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command-line options of a picture taken from inside the program:
// --capture FILE.ppm --after N writes the frame drawn after N world updates and ends the run.
struct CaptureOptions {
    std::string path;     // the PPM file to write
    std::uint64_t after;  // world updates before the frame that is taken
};

// Takes --capture FILE.ppm and --after N out of the command line (argv[1] onwards): both or
// neither, each at most once. The other arguments are left in `rest`, in their order, after
// argv[0], for the program's own options. Returns false with a one-line reason in `problem`
// when the options are given but cannot be used.
bool takeCaptureOptions(int argc, const char* const* argv, std::optional<CaptureOptions>& options,
                        std::vector<const char*>& rest, std::string& problem);
