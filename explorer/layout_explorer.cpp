// layout_explorer LAYOUT.toml [--plot OUT.svg] [--png OUT.png] [--search all|LIST]: the demo's
// planning and both moving modes on a layout read from a file (docs/layout-format.md), and the
// search methods' paths on its grid.
// layout_explorer --view LAYOUT.toml [--capture FILE.ppm --after N]: the same in the demo's
// window, the file watched; with --capture, the picture after N updates is written and the
// window closes.

#include <cstdio>
#include <iostream>
#include <optional>
#include <vector>

#include "explorer/live_window/LiveProgram.h"
#include "explorer/plan_report/ExplorerCommand.h"
#include "kit/fk_Error.h"
#include "loop/FrameCapture.h"
#include "loop/RunGuarded.h"

#ifndef _WIN32
// Last: it brings Xlib's macros. Windows has no display to be missing.
#include <FL/x.H>
#endif

int main(int argc, char** argv) {
    // The kit's refusals (a ball asked to face the point it stands on keeps its heading) are
    // no news to the user: stderr keeps to the layout's problems and the program's own.
    fk_SetErrorHandler([](const fk_ErrorReport&) {});
    std::optional<FrameCapture> capture;
    std::vector<const char*> rest;
    if (!captureFromCommandLine(argc, argv, "layout_explorer", std::cerr, capture, rest)) {
        return kExitRefused;
    }
    ExplorerArguments args;
    std::string problem;
    bool usable = parseArguments(int(rest.size()), rest.data(), args, problem);
    if (usable && capture && !args.view) {
        usable = false;
        problem = "--capture takes the picture of --view";
    }
    if (!usable) {
        std::cerr << "layout_explorer: " << problem
                  << "\nusage: layout_explorer LAYOUT.toml [--plot OUT.svg] [--png OUT.png] "
                     "[--search all|LIST]\n"
                     "       layout_explorer --view LAYOUT.toml [--capture FILE.ppm --after N]\n";
        return kExitRefused;
    }
    if (args.view && capture && capture->replaces(args.layout)) {
        // The picture would replace the very layout the window shows.
        std::cerr << "layout_explorer: --capture " << capture->path() << " is the layout shown ("
                  << args.layout << "); write the picture to another file\n";
        return kExitRefused;
    }
    if (args.view) {
        // Without a display FLTK ends the program as the window is shown, after the whole
        // report: its one line ("Can't open display") and exit code 1 come first instead.
#ifndef _WIN32
        fl_open_display();
#endif
        return runGuarded(
            [&] {
                return runLiveView(args.layout, std::cout, stdout, std::cerr, {},
                                   capture ? &*capture : nullptr);
            },
            std::cerr);
    }
    return exploreLayout(args, std::cout, stdout, std::cerr);
}
