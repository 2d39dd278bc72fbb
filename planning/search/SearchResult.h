#pragma once

#include <cstdint>
#include <vector>

#include "planning/GridGeometry.h"
#include "planning/Layout.h"

// What one search found, as the report prints it and the view draws it. GridSearch keeps one
// and fills it again on every search, so its lists keep their memory.
struct SearchResult {
    bool found = false;
    // The path's cells from the start's to the goal's, both included: every cell it steps
    // through, or for an any-angle method (theta) its corners alone.
    std::vector<CellIndex> cells;
    // The path as the world sees it: the centres of the cells where it turns, both ends
    // included, joined by straight lines.
    std::vector<FloorPoint> corners;
    // Its cost in GridPlanner's fixed point: each step kEdgeStep or kDiagonalStep times the
    // cost of the cell it enters, as the least-cost field counts it. -1 for an
    // any-angle path, whose segments are no steps.
    int32_t cost = -1;
    double length = 0.0;  // in world units, through the cell centres
    // The cells taken from the open list, in that order (i·n + j), the goal's included; a
    // cell improved after it was taken may be taken again.
    std::vector<int32_t> expansion;
    double milliseconds = 0.0;
    // The method that ran: another than the one asked for when that one cannot serve the
    // grid, and then why (a sentence without a full stop), else nullptr.
    const char* ranAs = "";
    const char* fallback = nullptr;
};
