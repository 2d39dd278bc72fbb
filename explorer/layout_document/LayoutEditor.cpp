#include "explorer/layout_document/LayoutEditor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

double squared(double x) {
    return x * x;
}

}  // namespace

bool onBall(FloorPoint ball, FloorPoint p) {
    return squared(p.x - ball.x) + squared(p.z - ball.z) <= squared(LayoutEditor::kBallRadius);
}

bool onWall(const LayoutWall& wall, FloorPoint p) {
    // Into the wall's own frame: a turn of a counter-clockwise seen from above (from +y)
    // takes its x axis (1, 0) to (cos a, -sin a) in (x, z).
    const double a = wall.turnDegrees * kPi / 180.0;
    const double dx = p.x - wall.centre.x, dz = p.z - wall.centre.z;
    const double u = dx * std::cos(a) - dz * std::sin(a);
    const double v = dx * std::sin(a) + dz * std::cos(a);
    return std::fabs(u) <= wall.lengthX / 2.0 && std::fabs(v) <= wall.lengthZ / 2.0;
}

void LayoutEditor::changed() {
    ++revision_;
    if (selected_ >= int32_t(layout().walls.size())) selected_ = -1;
}

FloorPoint LayoutEditor::onFloor(FloorPoint p) const {
    // Just inside the edge: a ball on the edge itself lands on no cell.
    const double limit = layout().halfFloor() * (1.0 - 1e-9);
    return {std::clamp(p.x, -limit, limit), std::clamp(p.z, -limit, limit)};
}

void LayoutEditor::press(FloorPoint p) {
    release();
    const Layout& l = layout();
    grabbed_ = Grabbed::kNothing;
    FloorPoint centre;
    if (onBall(l.start, p)) {
        grabbed_ = Grabbed::kStart, centre = l.start;
    } else if (onBall(l.goal, p)) {
        grabbed_ = Grabbed::kGoal, centre = l.goal;
    } else {
        selected_ = -1;
        // The last wall is drawn last, so it is the one on top.
        for (int32_t k = int32_t(l.walls.size()) - 1; k >= 0; --k) {
            if (onWall(l.walls[size_t(k)], p)) {
                grabbed_ = Grabbed::kWall, selected_ = k, centre = l.walls[size_t(k)].centre;
                break;
            }
        }
    }
    if (grabbed_ == Grabbed::kNothing) return;
    grabOffset_ = {centre.x - p.x, centre.z - p.z};
    history_.beginDrag();
}

void LayoutEditor::dragTo(FloorPoint p) {
    if (grabbed_ == Grabbed::kNothing) return;
    Layout next = layout();
    const FloorPoint to{p.x + grabOffset_.x, p.z + grabOffset_.z};
    switch (grabbed_) {
        case Grabbed::kStart:
            next.start = onFloor(to);
            break;
        case Grabbed::kGoal:
            next.goal = onFloor(to);
            break;
        case Grabbed::kWall:
            next.walls[size_t(selected_)].centre = to;
            break;
        case Grabbed::kNothing:
            break;
    }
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
    release();
    if (selected_ < 0) return;
    Layout next = layout();
    double& turn = next.walls[size_t(selected_)].turnDegrees;
    turn = std::fmod(turn + degrees, 360.0);
    history_.change(next);
    changed();
}

void LayoutEditor::resizeSelected(double alongX, double alongZ) {
    release();
    if (selected_ < 0) return;
    Layout next = layout();
    LayoutWall& wall = next.walls[size_t(selected_)];
    wall.lengthX = std::max(kMinWallLength, wall.lengthX + alongX);
    wall.lengthZ = std::max(kMinWallLength, wall.lengthZ + alongZ);
    if (next == layout()) return;
    history_.change(next);
    changed();
}

void LayoutEditor::addWallAt(FloorPoint p) {
    release();
    Layout next = layout();
    next.walls.push_back({p, 3.0 * next.cellSize, next.cellSize, 0.0});
    history_.change(next);
    selected_ = int32_t(next.walls.size()) - 1;
    changed();
}

void LayoutEditor::deleteSelected() {
    release();
    if (selected_ < 0) return;
    Layout next = layout();
    next.walls.erase(next.walls.begin() + selected_);
    history_.change(next);
    selected_ = -1;
    changed();
}

bool LayoutEditor::undo() {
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
    selected_ = -1;
    history_.change(layout);
    changed();
}

void LayoutEditor::reset(const Layout& layout) {
    history_.reset(layout);
    grabbed_ = Grabbed::kNothing;
    selected_ = -1;
    changed();
}
