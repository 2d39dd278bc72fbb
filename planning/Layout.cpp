/*
 * Layouts are equal only when every member matches, with doubles compared exactly, so a turn of 0
 * and one of 360 degrees differ. changeBetween relies on these operators to find what moved.
 */
#include "planning/Layout.h"

bool operator==(const FloorPoint& a, const FloorPoint& b) {
    return a.x == b.x && a.z == b.z;
}

bool operator==(const LayoutWall& a, const LayoutWall& b) {
    return a.centre == b.centre && a.lengthX == b.lengthX && a.lengthZ == b.lengthZ &&
           a.turnDegrees == b.turnDegrees;
}

bool operator==(const LayoutZone& a, const LayoutZone& b) {
    return a.centre == b.centre && a.lengthX == b.lengthX && a.lengthZ == b.lengthZ &&
           a.turnDegrees == b.turnDegrees && a.cost == b.cost;
}

bool operator==(const PlanningOptions& a, const PlanningOptions& b) {
    // A clearance of 2.0 given as a number differs from clearByBallRadius(), though both block the
    // same cells.
    return a.clearance == b.clearance && a.clearanceIsBallRadius == b.clearanceIsBallRadius &&
           a.neighbours == b.neighbours && a.inflation == b.inflation &&
           a.inflationCost == b.inflationCost && a.costField == b.costField &&
           a.heuristic == b.heuristic;
}

bool operator==(const Layout& a, const Layout& b) {
    // Walls and zones compare in list order.
    return a.start == b.start && a.goal == b.goal && a.walls == b.walls && a.zones == b.zones &&
           a.cells == b.cells && a.cellSize == b.cellSize && a.planning == b.planning;
}

const Layout& demoLayout() {
    // Built on the first call, then shared by all callers.
    static const Layout layout = [] {
        Layout l;
        // Cell centres: the floor spans -20 to 20, so -12.5 is 1.5 cells in.
        l.start = {-12.5, -12.5};
        l.goal = {7.5, 7.5};
        l.walls.assign(kDemoWalls.begin(), kDemoWalls.end());
        // The grid is the defaults', the demo's kDemoGeometry.
        return l;
    }();
    return layout;
}
