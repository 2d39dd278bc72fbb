// layout_explorer LAYOUT.toml [--plot OUT.svg] [--png OUT.png]: the demo's planning and both
// moving modes on a layout read from a file (docs/layout-format.md).

#include <cstdio>
#include <iostream>

#include "tools/LayoutExplorer.h"

int main(int argc, char** argv) {
    ExplorerArguments args;
    std::string problem;
    if (!parseArguments(argc, argv, args, problem)) {
        std::cerr << "layout_explorer: " << problem
                  << "\nusage: layout_explorer LAYOUT.toml [--plot OUT.svg] [--png OUT.png]\n";
        return kExitRefused;
    }
    return exploreLayout(args, std::cout, stdout, std::cerr);
}
