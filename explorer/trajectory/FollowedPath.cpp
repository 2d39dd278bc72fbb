#include "explorer/trajectory/FollowedPath.h"

#include "planning/search/GridSearch.h"

const SearchResult& searchPath(const PlannedLayout& t, const SearchMethod& method) {
    static GridSearch search;
    const ConstGridView grid = t.map.view();
    const GridGeometry& geometry = grid.geometry();
    search.load(grid, t.planning.neighbours);
    return search.run(method, geometry.cellAt(t.start), geometry.cellAt(t.goal),
                      t.planning.heuristic);
}

const SearchMethod& followedByDefault() {
    return *findSearchMethod("theta");
}

void searchFollowedPath(PlannedLayout& t, const SearchMethod& method) {
    const SearchResult& r = searchPath(t, method);
    t.followedMethod = r.ranAs;  // astar where the method asked for needs uniform costs
    t.followed.clear();
    if (r.found) t.followed = r.corners;
    t.followedLength = r.found ? r.length : 0.0;
    t.followedExpansion = r.expansion;
    t.followedMilliseconds = r.milliseconds;
}
