// layout_explorer LAYOUT.toml [--plot OUT.svg] [--png OUT.png]: the demo's planning and both
// moving modes on a layout read from a file (docs/layout-format.md).
// layout_explorer --view LAYOUT.toml: the same in the demo's window, the file watched.

#include <cstdio>
#include <iostream>

#include "app/RunGuarded.h"
#include "tools/LayoutExplorer.h"
#include "tools/LiveView.h"

int main(int argc, char** argv) {
    ExplorerArguments args;
    std::string problem;
    if (!parseArguments(argc, argv, args, problem)) {
        std::cerr << "layout_explorer: " << problem
                  << "\nusage: layout_explorer LAYOUT.toml [--plot OUT.svg] [--png OUT.png]\n"
                     "       layout_explorer --view LAYOUT.toml\n";
        return kExitRefused;
    }
    if (args.view) {
        return runGuarded(
            [&args] { return runLiveView(args.layout, std::cout, stdout, std::cerr); }, std::cerr);
    }
    return exploreLayout(args, std::cout, stdout, std::cerr);
}
