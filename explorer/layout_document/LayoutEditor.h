#pragma once

#include <cstddef>
#include <cstdint>

#include "explorer/layout_document/EditHistory.h"
#include "explorer/layout_document/EditSnap.h"
#include "planning/Layout.h"
#include "world/World.h"

// What a user does to a layout with the mouse and keys, in floor coordinates and free of any
// window: grabbing a ball or a wall and dragging it, turning and resizing the selected wall,
// adding and deleting walls, undo and redo. The view turns the pointer into floor points and
// re-plans whenever revision() changes. Cost zones are edited as walls are: grabbed, dragged,
// turned, resized, added and deleted, and their cost raised and lowered.
class LayoutEditor {
  public:
    enum class Grabbed { kNothing, kStart, kGoal, kWall, kZone };
    // What the turns, resizes, cost steps and Delete act on: a wall or a zone of the layout.
    struct Selection {
        enum class Kind { kNone, kWall, kZone } kind = Kind::kNone;
        int32_t index = -1;
        bool operator==(const Selection& other) const {
            return kind == other.kind && index == other.index;
        }
    };

    static constexpr double kBallRadius = World::kBallRadius;  // what can be grabbed of a ball
    static constexpr int32_t kNewZoneCost = 5;

    explicit LayoutEditor(const Layout& layout) : history_(layout) {}

    const Layout& layout() const { return history_.current(); }
    // Counts every change of the layout, undo and redo included.
    uint64_t revision() const { return revision_; }

    // The wall or zone selected by the last press on one or by addWallAt or addZoneAt.
    Selection selection() const { return selected_; }
    // The selected wall, or -1 when no wall is selected; the same for a zone.
    int32_t selectedWall() const { return indexOf(Selection::Kind::kWall); }
    int32_t selectedZone() const { return indexOf(Selection::Kind::kZone); }
    Grabbed grabbed() const { return grabbed_; }

    // With snapping on, drags, adds and resizes place positions and lengths on the steps of
    // the layout's EditSnap, and turns end on its whole angles; off (Shift held in the view),
    // they go where the pointer says. Off at the start.
    void setSnapping(bool on) { snapping_ = on; }
    bool snapping() const { return snapping_; }

    // Left button down at floor point p: grabs the ball under it (the balls lie over the
    // walls), else the topmost wall under it, else the topmost zone under it (zones lie on the
    // floor, under the walls), and selects that wall or zone. A press on the bare floor selects
    // nothing.
    void press(FloorPoint p);
    // The pointer moved to p with the button held: the grabbed thing follows it, its point
    // under the pointer staying under the pointer. A ball stays on the floor.
    void dragTo(FloorPoint p);
    // Left button up: a drag that moved something is one undo step.
    void release();

    // Turns the selected wall or zone about its centre, counter-clockwise seen from above.
    void turnSelected(double degrees);
    // Lengthens (or shortens, with a negative amount) the selected wall or zone along its own x
    // and z. Shortening stops at one cell: a thinner wall could block a row of cells it leaves
    // all but bare, or, off their centres, none. One the file made thinner is not widened.
    void resizeSelected(double alongX, double alongZ);
    // A new wall centred at p, three cells long and one wide, selected.
    void addWallAt(FloorPoint p);
    // A new zone centred at p, four cells a side, of kNewZoneCost, selected.
    void addZoneAt(FloorPoint p);
    // The selected zone's cost to the next step of kCostSteps above it (up > 0) or below it.
    void stepSelectedCost(int up);
    void deleteSelected();

    // The whole layout replaced by `layout` (edits recovered after a crash): one step.
    void replaceWith(const Layout& layout);

    bool undo();
    bool redo();
    // Starts over from `layout` (the file was read again): no undo steps, nothing selected.
    void reset(const Layout& layout);

    // The costs a zone steps through: a press goes to the next one above or below, so that
    // a few presses cover the whole range.
    static constexpr int32_t kCostSteps[] = {1, 2, 3, 5, 10, 20, 50, 100, 200, 255};

  private:
    void changed();
    int32_t indexOf(Selection::Kind kind) const {
        return selected_.kind == kind ? selected_.index : -1;
    }
    // Calls `change` on the selected wall or zone of a copy of the layout and makes the copy
    // one undo step if it differs.
    template <class Change>
    void changeSelected(Change change);
    // p kept strictly inside the floor, where a ball must stand.
    FloorPoint onFloor(FloorPoint p) const;
    // p, a length or an angle on the snap's steps while snapping is on.
    FloorPoint snapped(FloorPoint p) const;
    double snappedLength(double length) const;
    double snappedDegrees(double degrees) const;

    EditHistory history_;
    uint64_t revision_ = 0;
    Selection selected_;
    Grabbed grabbed_ = Grabbed::kNothing;
    FloorPoint grabOffset_;  // from the pointer to the grabbed thing's centre
    bool snapping_ = false;
};

// True when floor point p lies on the ball at `ball` seen from above, its rim included.
bool onBall(FloorPoint ball, FloorPoint p);

// True when floor point p lies on the wall's floor print, its faces included.
bool onWall(const LayoutWall& wall, FloorPoint p);
// True when floor point p lies on the zone, its edges included.
bool onZone(const LayoutZone& zone, FloorPoint p);
