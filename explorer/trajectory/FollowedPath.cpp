/*
 * Keeps one grid search for all callers, loads it with a layout's grid before each use, and stores
 * the path to be followed in the layout.
 */
#include "explorer/trajectory/FollowedPath.h"

GridSearch& searchOn(const PlannedLayout& t) {
    static GridSearch search;
    search.load(t.map.view(), t.planning.neighbours);
    return search;
}

const SearchResult& searchPath(const PlannedLayout& t, const SearchMethod& method) {
    const GridGeometry geometry = t.map.view().geometry();
    return searchOn(t).run(method, geometry.cellAt(t.start), geometry.cellAt(t.goal),
                           t.planning.heuristic);
}

const SearchMethod& followedByDefault() {
    return *findSearchMethod("theta");
}

void searchFollowedPath(PlannedLayout& t, const SearchMethod& method) {
    const SearchResult& r = searchPath(t, method);
    t.followedMethod = r.ranAs;  // astar where the method asked for needs uniform costs
    // Clearing first keeps an earlier path from surviving a search that finds none; the length
    // drops to 0 with it.
    t.followed.clear();
    if (r.found) t.followed = r.corners;
    t.followedLength = r.found ? r.length : 0.0;
    t.followedExpansion = r.expansion;
}
