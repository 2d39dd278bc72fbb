#include "planning/LayoutChange.h"

#include <algorithm>
#include <cmath>

#include "planning/FloorBox.h"

namespace {

// A box's floor print, bounded; false when it is too thin on a side to bound: a collider
// takes no limit from such a side, so its marks may run across the whole floor.
bool boundsOf(const FloorBox& box, double lengthX, double lengthZ, FloorRect* rect) {
    if (!(lengthX >= 1e-6 && lengthZ >= 1e-6)) return false;
    const auto corners = box.corners();
    *rect = {corners[0].x, corners[0].x, corners[0].z, corners[0].z};
    for (const FloorPoint& c : corners) {
        rect->left = std::min(rect->left, c.x), rect->right = std::max(rect->right, c.x);
        rect->back = std::min(rect->back, c.z), rect->front = std::max(rect->front, c.z);
    }
    return std::isfinite(rect->left) && std::isfinite(rect->right) && std::isfinite(rect->back) &&
           std::isfinite(rect->front);
}

bool boundsOf(const LayoutWall& w, FloorRect* rect) {
    return boundsOf(FloorBox(w.centre, w.lengthX, w.lengthZ, w.turnDegrees), w.lengthX, w.lengthZ,
                    rect);
}

bool boundsOf(const LayoutZone& z, FloorRect* rect) {
    return boundsOf(FloorBox(z), z.lengthX, z.lengthZ, rect);
}

// Adds the areas of the items that differ between the two lists, past their equal ends.
template <class Item>
bool addDifference(const std::vector<Item>& before, const std::vector<Item>& after,
                   std::vector<FloorRect>* areas) {
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    size_t tailBefore = before.size(), tailAfter = after.size();
    while (tailBefore > head && tailAfter > head &&
           before[tailBefore - 1] == after[tailAfter - 1]) {
        --tailBefore, --tailAfter;
    }
    for (const auto* list : {&before, &after}) {
        const size_t end = list == &before ? tailBefore : tailAfter;
        for (size_t k = head; k < end; ++k) {
            FloorRect rect;
            if (!boundsOf((*list)[k], &rect)) return false;
            areas->push_back(rect);
        }
    }
    return true;
}

}  // namespace

LayoutChange changeBetween(const Layout& before, const Layout& after) {
    LayoutChange change;
    if (before.cells != after.cells || before.cellSize != after.cellSize ||
        !(before.start == after.start) || !(before.goal == after.goal) ||
        !(before.planning == after.planning)) {
        change.whole = true;
        return change;
    }
    change.whole = !addDifference(before.walls, after.walls, &change.areas) ||
                   !addDifference(before.zones, after.zones, &change.areas);
    if (change.whole) change.areas.clear();
    return change;
}
