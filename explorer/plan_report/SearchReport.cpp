/*
 * Runs the given search methods one after another on a single loaded grid and writes each result
 * as a line of text, keeping it for the plot when asked.
 */
#include "explorer/plan_report/SearchReport.h"

#include <cstdio>

#include "explorer/trajectory/FollowedPath.h"

void reportSearches(std::ostream& out, const PlannedLayout& t,
                    const std::vector<const SearchMethod*>& methods,
                    std::vector<PlottedSearch>* kept) {
    // With no methods the grid is not even loaded and nothing is written.
    if (methods.empty()) return;
    const GridGeometry geometry = t.map.view().geometry();
    // The search the followed path was found with: a second one would hold its buffers again.
    GridSearch& search = searchOn(t);
    for (const SearchMethod* method : methods) {
        // r lasts only until the next search, so its line is written and its result kept before
        // the loop goes on.
        const SearchResult& r = search.run(*method, geometry.cellAt(t.start),
                                           geometry.cellAt(t.goal), t.planning.heuristic);
        if (r.fallback) out << "search " << method->name << ": " << r.fallback << '\n';
        char line[160];
        if (r.found) {
            std::snprintf(
                line, sizeof line, "search %s: path %.2f units, %zu cells, expanded %zu, %.3f ms",
                method->name, r.length, r.cells.size(), r.expansion.size(), r.milliseconds);
        } else {
            std::snprintf(line, sizeof line, "search %s: no path, expanded %zu, %.3f ms",
                          method->name, r.expansion.size(), r.milliseconds);
        }
        out << line << '\n';
        if (kept) kept->push_back({method, r});
    }
    out << std::flush;
}
