#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "planning/search/SearchMethod.h"

// The command line of layout_explorer.
struct ExplorerArguments {
    std::string layout;  // the layout file
    std::string svg;     // --plot: the picture as SVG, if given
    std::string png;     // --png: the picture as PNG, if given
    bool view = false;   // --view: the live window on the layout instead of plots
    // --search: the methods to search with, in the order given (all: the table's).
    std::vector<const SearchMethod*> searches;
};

// Exit codes: the run completed (whatever the motions did), an output could not be written,
// the command line or the layout cannot be used.
constexpr int kExitDone = 0;
constexpr int kExitNotWritten = 1;
constexpr int kExitRefused = 2;

// Reads the command line; false with the reason in `problem`.
bool parseArguments(int argc, const char* const* argv, ExplorerArguments& args,
                    std::string& problem);

// Reads the layout, plans it and prints the occupancy grid and distance map as the demo does
// (the text through `text`, the map through `formatted`), runs both moving modes with the
// demo's motion code, reports how each ended, searches with the methods asked for and draws
// the plots. A layout it cannot use is
// refused with one line on `errors`, before any output file is opened. Returns the exit code.
int exploreLayout(const ExplorerArguments& args, std::ostream& text, FILE* formatted,
                  std::ostream& errors);
