/*
 * Turns presses, drags and key commands into new layouts and hands them to the history. An edit
 * copies the current layout, alters the copy, records it through history_ and then calls
 * changed(), which advances the revision and drops a selection that no longer fits. press, dragTo
 * and release form one drag: press sets grabbed_ and the offset that dragTo needs, and release
 * closes the step. The other edits first end an open drag, so that it stays a step of its own. The
 * free functions at the top decide what lies under a point.
 */
#include "explorer/layout_document/LayoutEditor.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr double kPi = 3.14159265358979323846;

double squared(double x) {
    return x * x;
}

}  // namespace

bool onBall(FloorPoint ball, FloorPoint p) {
    return squared(p.x - ball.x) + squared(p.z - ball.z) <= squared(LayoutEditor::kBallRadius);
}

// True when p lies on the box of this centre, lengths and turn, seen from above.
bool onFloorBox(FloorPoint centre, double lengthX, double lengthZ, double turnDegrees,
                FloorPoint p) {
    // Into the box's own frame: a turn of a counter-clockwise seen from above (from +y)
    // takes its x axis (1, 0) to (cos a, -sin a) in (x, z).
    const double a = turnDegrees * kPi / 180.0;
    // With a 3 by 1 box at the origin turned by 90 degrees, the point (0, -1.4) gives u = 1.4 and
    // v = 0 but for rounding, within 1.5 and 0.5, so it is on the box; unturned, it would be off
    // it.
    const double dx = p.x - centre.x, dz = p.z - centre.z;
    const double u = dx * std::cos(a) - dz * std::sin(a);
    const double v = dx * std::sin(a) + dz * std::cos(a);
    return std::fabs(u) <= lengthX / 2.0 && std::fabs(v) <= lengthZ / 2.0;
}

bool onWall(const LayoutWall& wall, FloorPoint p) {
    return onFloorBox(wall.centre, wall.lengthX, wall.lengthZ, wall.turnDegrees, p);
}

bool onZone(const LayoutZone& zone, FloorPoint p) {
    return onFloorBox(zone.centre, zone.lengthX, zone.lengthZ, zone.turnDegrees, p);
}

// Runs after history_ has the new layout, since the selection is checked against that one. If wall
// 2 of three was selected and an undo leaves two walls, 2 >= 2 clears the selection. With nothing
// selected the index is -1 and passes.
void LayoutEditor::changed() {
    ++revision_;
    const size_t count =
        selected_.kind == Selection::Kind::kWall ? layout().walls.size() : layout().zones.size();
    if (selected_.index >= int32_t(count)) selected_ = {};
}

template <class Change>
void LayoutEditor::changeSelected(Change change) {
    // An open drag becomes its own step before the copy is taken; the change would otherwise be
    // mixed into it.
    release();
    Layout next = layout();
    const size_t k = size_t(selected_.index);
    switch (selected_.kind) {
        case Selection::Kind::kWall:
            change(next.walls[k]);
            break;
        case Selection::Kind::kZone:
            change(next.zones[k]);
            break;
        case Selection::Kind::kNone:
            return;
    }
    // The history would ignore an equal layout by itself, but changed() would still advance the
    // revision and cause a needless re-plan.
    if (next == layout()) return;
    history_.change(next);
    changed();
}

FloorPoint LayoutEditor::onFloor(FloorPoint p) const {
    // Just inside the edge: a ball on the edge itself lands on no cell.
    const double limit = layout().halfFloor() * (1.0 - 1e-9);
    return {std::clamp(p.x, -limit, limit), std::clamp(p.z, -limit, limit)};
}

FloorPoint LayoutEditor::snapped(FloorPoint p) const {
    if (!snapping_) return p;
    // Built anew from the current layout, because a reset or an undo may bring another cell size.
    const EditSnap snap(layout().cellSize);
    return {snap.position(p.x), snap.position(p.z)};
}

double LayoutEditor::snappedLength(double length) const {
    return snapping_ ? EditSnap(layout().cellSize).position(length) : length;
}

double LayoutEditor::snappedDegrees(double degrees) const {
    return snapping_ ? EditSnap(layout().cellSize).degrees(degrees) : degrees;
}

void LayoutEditor::press(FloorPoint p) {
    release();
    const Layout& l = layout();
    grabbed_ = Grabbed::kNothing;
    FloorPoint centre;
    // A press on a ball leaves the selection as it was; it is cleared further down, once both
    // balls are missed.
    if (onBall(l.start, p)) {
        grabbed_ = Grabbed::kStart, centre = l.start;
    } else if (onBall(l.goal, p)) {
        grabbed_ = Grabbed::kGoal, centre = l.goal;
    } else {
        selected_ = {};
        // The last wall is drawn last, so it is the one on top; the same for the zones.
        for (int32_t k = int32_t(l.walls.size()) - 1; k >= 0; --k) {
            if (onWall(l.walls[size_t(k)], p)) {
                grabbed_ = Grabbed::kWall, selected_ = {Selection::Kind::kWall, k};
                centre = l.walls[size_t(k)].centre;
                break;
            }
        }
        // The test of the index skips the zones when a wall was hit, and ends the loop at the
        // first zone found.
        for (int32_t k = int32_t(l.zones.size()) - 1; k >= 0 && selected_.index < 0; --k) {
            if (onZone(l.zones[size_t(k)], p)) {
                grabbed_ = Grabbed::kZone, selected_ = {Selection::Kind::kZone, k};
                centre = l.zones[size_t(k)].centre;
            }
        }
    }
    if (grabbed_ == Grabbed::kNothing) return;
    // Grabbing a wall centred at (2, 3) by the point (2.5, 3) gives the offset (-0.5, 0); a
    // pointer at (4, 3) then puts the centre at (3.5, 3) when snapping is off.
    grabOffset_ = {centre.x - p.x, centre.z - p.z};
    history_.beginDrag();
}

void LayoutEditor::dragTo(FloorPoint p) {
    if (grabbed_ == Grabbed::kNothing) return;
    Layout next = layout();
    const FloorPoint to = snapped({p.x + grabOffset_.x, p.z + grabOffset_.z});
    switch (grabbed_) {
        case Grabbed::kStart:
            // The clamp comes after the snapping, which can round a point near the edge to beyond
            // it. Walls and zones are not clamped and may reach over the edge.
            next.start = onFloor(to);
            break;
        case Grabbed::kGoal:
            next.goal = onFloor(to);
            break;
        case Grabbed::kWall:
            next.walls[size_t(selected_.index)].centre = to;
            break;
        case Grabbed::kZone:
            next.zones[size_t(selected_.index)].centre = to;
            break;
        case Grabbed::kNothing:
            break;
    }
    // With snapping on, many pointer moves round to the same place; they must not advance the
    // revision.
    if (next == layout()) return;
    history_.dragTo(next);
    changed();
}

void LayoutEditor::release() {
    if (grabbed_ == Grabbed::kNothing) return;
    grabbed_ = Grabbed::kNothing;
    history_.endDrag();
}

void LayoutEditor::turnSelected(double degrees) {
    changeSelected([this, degrees](auto& box) {
        // The sum is snapped, not the amount: 7 degrees turned by 15 makes 22, which snaps to 15.
        // fmod then keeps the angle under a full turn, so 345 plus 15 becomes 0; a negative angle
        // keeps its sign.
        box.turnDegrees = std::fmod(snappedDegrees(box.turnDegrees + degrees), 360.0);
    });
}

void LayoutEditor::resizeSelected(double alongX, double alongZ) {
    const double cell = layout().cellSize;
    changeSelected([this, alongX, alongZ, cell](auto& box) {
        // Never thinner than a cell (or than the file made it), snapped as the other edits.
        box.lengthX = std::max(std::min(cell, box.lengthX), snappedLength(box.lengthX + alongX));
        // With cells of 1, a length of 1.25 shortened by 0.5 stops at 1. A length of 0.4 from the
        // file has 0.4 as its lower limit, so shortening it leaves it at 0.4.
        box.lengthZ = std::max(std::min(cell, box.lengthZ), snappedLength(box.lengthZ + alongZ));
    });
}

void LayoutEditor::stepSelectedCost(int up) {
    release();
    if (selected_.kind != Selection::Kind::kZone) return;
    Layout next = layout();
    int32_t& cost = next.zones[size_t(selected_.index)].cost;
    // The two searches need kCostSteps in ascending order. A cost between steps moves to its
    // neighbour: 7 goes up to 10 or down to 5, and 5 itself goes to 10 or 3. At either end of the
    // list nothing is recorded.
    const int32_t* const first = std::begin(kCostSteps);
    const int32_t* const last = std::end(kCostSteps);
    if (up > 0) {
        const int32_t* above = std::upper_bound(first, last, cost);
        if (above == last) return;
        cost = *above;
    } else {
        const int32_t* below = std::lower_bound(first, last, cost);
        if (below == first) return;
        cost = *(below - 1);
    }
    history_.change(next);
    changed();
}

void LayoutEditor::addWallAt(FloorPoint p) {
    release();
    Layout next = layout();
    next.walls.push_back({snapped(p), 3.0 * next.cellSize, next.cellSize, 0.0});
    history_.change(next);
    // Set before changed(), which then checks the new index against the layout that already has
    // the wall.
    selected_ = {Selection::Kind::kWall, int32_t(next.walls.size()) - 1};
    changed();
}

void LayoutEditor::addZoneAt(FloorPoint p) {
    release();
    Layout next = layout();
    next.zones.push_back({snapped(p), 4.0 * next.cellSize, 4.0 * next.cellSize, 0.0, kNewZoneCost});
    history_.change(next);
    selected_ = {Selection::Kind::kZone, int32_t(next.zones.size()) - 1};
    changed();
}

void LayoutEditor::deleteSelected() {
    release();
    Layout next = layout();
    const auto at = [this](auto& list) { list.erase(list.begin() + selected_.index); };
    switch (selected_.kind) {
        case Selection::Kind::kWall:
            at(next.walls);
            break;
        case Selection::Kind::kZone:
            at(next.zones);
            break;
        case Selection::Kind::kNone:
            return;
    }
    history_.change(next);
    // The index would now mean the wall or zone that followed the deleted one.
    selected_ = {};
    changed();
}

bool LayoutEditor::undo() {
    // release() is not needed here: the history ends the drag itself, so an undo in mid-drag takes
    // back that drag.
    grabbed_ = Grabbed::kNothing;
    if (!history_.undo()) return false;
    changed();
    return true;
}

bool LayoutEditor::redo() {
    grabbed_ = Grabbed::kNothing;
    if (!history_.redo()) return false;
    changed();
    return true;
}

void LayoutEditor::replaceWith(const Layout& layout) {
    release();
    selected_ = {};
    history_.change(layout);
    changed();
}

void LayoutEditor::reset(const Layout& layout) {
    // The revision goes on counting rather than returning to 0, so a view comparing revisions
    // notices the reset.
    history_.reset(layout);
    grabbed_ = Grabbed::kNothing;
    selected_ = {};
    changed();
}
