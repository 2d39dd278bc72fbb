#include "explorer/plan_report/SearchReport.h"

#include <cstdio>

#include "planning/search/GridSearch.h"

void reportSearches(std::ostream& out, const PlannedLayout& t,
                    const std::vector<const SearchMethod*>& methods) {
    if (methods.empty()) return;
    const ConstGridView grid = t.map.view();
    const GridGeometry& geometry = grid.geometry();
    GridSearch search;
    search.load(grid, t.planning.neighbours);
    for (const SearchMethod* method : methods) {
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
    }
    out << std::flush;
}
