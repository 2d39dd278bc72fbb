/*
 * Turns the command line into ExplorerArguments and runs the tool without a window. A run reads
 * the layout, builds the demo's scene from it, plans and reports, runs the searches asked for, and
 * last writes the pictures. Both pictures come from a single SVG text. Errors go to their own
 * stream, and the exit code tells a refused layout from an output that could not be written.
 */
#include "explorer/plan_report/ExplorerCommand.h"

#include <cstdio>
#include <string>
#include <vector>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/plan_report/LayoutPlan.h"
#include "explorer/plan_report/RunReport.h"
#include "explorer/plan_report/SearchReport.h"
#include "explorer/plan_report/SvgToPng.h"
#include "explorer/trajectory/FollowedPath.h"
#include "explorer/trajectory/TrajectoryPlot.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "file_replace/AtomicReplace.h"
#include "motion/BallMotion.h"
#include "planning/DistanceMap.h"
#include "planning/SizedGrid.h"
#include "platform/TimerServices.h"
#include "world/DemoScene.h"
#include "world/World.h"

namespace {

bool writeFile(const std::string& path, const std::string& content, std::ostream& errors) {
    std::string why;
    if (replaceAtomically(FileOperations::system(), path, content, why)) return true;
    errors << "layout_explorer: cannot write " << path << ": " << why << '\n';
    return false;
}

// --search's value: "all" or names of the table joined by commas; false with the reason.
bool parseSearches(const std::string& value, std::vector<const SearchMethod*>& methods,
                   std::string& problem) {
    const std::string expected =
        "; expected all or a comma-separated list of " + searchMethodNames();
    // A repeated --search replaces the earlier list instead of adding to it.
    methods.clear();
    if (value == "all") {
        // The pointers lead into the table itself, so nothing here is owned.
        for (const SearchMethod& method : kSearchMethods) methods.push_back(&method);
        return true;
    }
    for (size_t from = 0;;) {
        const size_t comma = value.find(',', from);
        // Without a further comma the length is huge, and substr stops at the end of the value.
        // For "a,b" the names are taken from 0 and from 2.
        const std::string name = value.substr(from, comma - from);
        const SearchMethod* method = findSearchMethod(name);
        if (!method) {
            problem = "unknown search method \"" + name + '"' + expected;
            return false;
        }
        // Names keep their order, and one given twice is listed twice.
        methods.push_back(method);
        if (comma == std::string::npos) return true;
        from = comma + 1;
    }
}

}  // namespace

bool parseArguments(int argc, const char* const* argv, ExplorerArguments& args,
                    std::string& problem) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        if (a == "--plot" || a == "--png") {
            // The next argument is taken as the file name whatever it looks like, even when it
            // starts with a dash.
            if (k + 1 == argc) {
                problem = a + " needs a file name";
                return false;
            }
            (a == "--plot" ? args.svg : args.png) = argv[++k];
        } else if (a == "--search") {
            if (k + 1 == argc) {
                problem = "--search needs all or a comma-separated list of " + searchMethodNames();
                return false;
            }
            if (!parseSearches(argv[++k], args.searches, problem)) return false;
        } else if (a == "--view") {
            args.view = true;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" does not come here but counts as the layout's name.
            problem = "unknown option " + a;
            return false;
        } else if (!args.layout.empty()) {
            problem = "one layout file at a time";
            return false;
        } else {
            args.layout = a;
        }
    }
    if (args.layout.empty()) {
        problem = "no layout file given";
        return false;
    }
    // Checked after all arguments are read, so the order of the options does not matter.
    if (args.view && !(args.svg.empty() && args.png.empty() && args.searches.empty())) {
        problem =
            "--view shows the layout in a window; --plot, --png and --search are for the "
            "run without it";
        return false;
    }
    return true;
}

int exploreLayout(const ExplorerArguments& args, std::ostream& text, FILE* formatted,
                  std::ostream& errors) {
    Layout layout;
    LayoutError error;
    // Comes before any planning or output, so a refused layout leaves existing pictures untouched.
    if (!readLayout(args.layout, layout, error)) {
        errors << error.text() << '\n';
        return kExitRefused;
    }
    DemoScene<NoViewer> scene(layout);
    scene.build();
    const PlannedLayout t = planAndReport(scene.world, text, formatted);
    // With searches, the picture shows them rather than the motions.
    const bool plotted = !(args.svg.empty() && args.png.empty());
    std::vector<PlottedSearch> searched;
    // The searches are reported as text either way, and are collected for drawing only when a
    // picture is wanted.
    reportSearches(text, t, args.searches, plotted ? &searched : nullptr);

    if (!plotted) return kExitDone;
    // Without searches to show, the picture falls back to the motions.
    const std::string svg = searched.empty() ? trajectorySvg(t) : searchSvg(t, searched);
    // The SVG is written first. If it fails the PNG is not tried, and if the PNG fails the SVG
    // stays in place.
    if (!args.svg.empty() && !writeFile(args.svg, svg, errors)) return kExitNotWritten;
    std::string problem;
    if (!args.png.empty() && !svgToPng(svg, args.png, problem)) {
        errors << "layout_explorer: " << problem << '\n';
        return kExitNotWritten;
    }
    return kExitDone;
}
