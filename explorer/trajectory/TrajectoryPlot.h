#pragma once

#include <string>
#include <vector>

#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Vector.h"
#include "planning/DistanceMap.h"
#include "planning/search/SearchMethod.h"
#include "planning/search/SearchResult.h"

// A point of the picture in SVG pixels.
struct PlotPoint {
    double x = 0.0, y = 0.0;
};

// Where the floor point (p.x, p.z) of a floor of grid `g` lands in the picture: seen from
// above with +x to the right and +z downward, as in the demo's first picture and its console
// print. The floor is drawn the same size whatever its grid.
PlotPoint plotPoint(const fk_Vector& p, const GridGeometry& g = kDemoGeometry);

// A self-contained SVG of the grid with its distances, numbered (up to kMaxNumberedCells a
// side; larger grids are shaded in blocks of cells, at most 128 a side) and shaded, the walls, the
// balls and every moving mode's path (polylines with the ids "NAME-path", "seek-path" and
// "descent-path" for the demo's modes, one vertex per recorded position), with a title, a
// legend and a caption giving the pass counts. The picture grows with the number of runs.
// The modes' names, colours and words come from `modes`.
std::string trajectorySvg(const PlannedLayout& t, MotionModeList modes = {});

// A search a picture shows: the method asked for and what it found.
struct PlottedSearch {
    const SearchMethod* method;
    SearchResult result;
};

// A self-contained SVG of searches on the planned grid instead of the motions: the cells the
// first search expanded, shaded paler first, then every search's path (polylines with the ids
// "NAME-search") in its method's colour, over the floor, the zones, the walls and the balls,
// with a title and a legend giving each path's length and cells expanded.
std::string searchSvg(const PlannedLayout& t, const std::vector<PlottedSearch>& searches);
