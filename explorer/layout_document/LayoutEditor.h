#pragma once

#include <cstddef>
#include <cstdint>

#include "explorer/layout_document/EditHistory.h"
#include "planning/Layout.h"
#include "world/World.h"

// What a user does to a layout with the mouse and keys, in floor coordinates and free of any
// window: grabbing a ball or a wall and dragging it, turning and resizing the selected wall,
// adding and deleting walls, undo and redo. The view turns the pointer into floor points and
// re-plans whenever revision() changes.
class LayoutEditor {
  public:
    enum class Grabbed { kNothing, kStart, kGoal, kWall };

    static constexpr double kBallRadius = World::kBallRadius;  // what can be grabbed of a ball
    static constexpr double kMinWallLength = 0.5;

    explicit LayoutEditor(const Layout& layout) : history_(layout) {}

    const Layout& layout() const { return history_.current(); }
    // Counts every change of the layout, undo and redo included.
    uint64_t revision() const { return revision_; }

    // The wall selected by the last press on a wall or by addWallAt; -1 for none.
    int32_t selectedWall() const { return selected_; }
    Grabbed grabbed() const { return grabbed_; }

    // Left button down at floor point p: grabs the ball under it (the balls lie over the
    // walls), else the topmost wall under it, and selects that wall. A press on the bare floor
    // selects nothing.
    void press(FloorPoint p);
    // The pointer moved to p with the button held: the grabbed thing follows it, its point
    // under the pointer staying under the pointer. A ball stays on the floor.
    void dragTo(FloorPoint p);
    // Left button up: a drag that moved something is one undo step.
    void release();

    // Turns the selected wall about its centre, counter-clockwise seen from above.
    void turnSelected(double degrees);
    // Lengthens (or shortens, with a negative amount) the selected wall along its own x and z,
    // never below kMinWallLength.
    void resizeSelected(double alongX, double alongZ);
    // A new wall centred at p, three cells long and one wide, selected.
    void addWallAt(FloorPoint p);
    void deleteSelected();

    // The whole layout replaced by `layout` (edits recovered after a crash): one step.
    void replaceWith(const Layout& layout);

    bool undo();
    bool redo();
    // Starts over from `layout` (the file was read again): no undo steps, nothing selected.
    void reset(const Layout& layout);

  private:
    void changed();
    // p kept strictly inside the floor, where a ball must stand.
    FloorPoint onFloor(FloorPoint p) const;

    EditHistory history_;
    uint64_t revision_ = 0;
    int32_t selected_ = -1;
    Grabbed grabbed_ = Grabbed::kNothing;
    FloorPoint grabOffset_;  // from the pointer to the grabbed thing's centre
};

// True when floor point p lies on the ball at `ball` seen from above, its rim included.
bool onBall(FloorPoint ball, FloorPoint p);

// True when floor point p lies on the wall's floor print, its faces included.
bool onWall(const LayoutWall& wall, FloorPoint p);
