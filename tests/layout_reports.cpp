// layout_reports LAYOUT.toml...: layout_explorer's report on each layout in turn, from one
// process. Where a Windows build runs under an emulated Wine, each program takes a minute just
// to start, so the 32-bit arithmetic is checked on a whole table of layouts in one run.
//
// Each report follows a line "== LAYOUT" and ends with a line "exit N", N being the exit code
// layout_explorer would give; a refusal's message is part of the report.

#include <cstdio>
#include <iostream>

#include "explorer/plan_report/ExplorerCommand.h"

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        ExplorerArguments args;
        args.layout = argv[k];
        std::cout << "== " << args.layout << '\n' << std::flush;
        const int code = exploreLayout(args, std::cout, stdout, std::cout);
        std::cout << "exit " << code << '\n' << std::flush;
    }
    return 0;
}
