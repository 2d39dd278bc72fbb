#pragma once

#include <vector>

#include "planning/Layout.h"

// The layouts an editing session went through, for undo and redo. Every change is one step,
// except that a drag, however many passes it moves something, is one step as a whole.
class EditHistory {
  public:
    explicit EditHistory(Layout initial = {}) : current_(std::move(initial)) {}

    const Layout& current() const { return current_; }

    // A change made at once (a wall added or deleted, a turn): one step. Nothing is recorded
    // when the layout stays the same.
    void change(const Layout& next);

    // A drag: beginDrag, any number of dragTo, endDrag. The layout follows every dragTo; the
    // whole drag is one step, or none if it ended where it began.
    void beginDrag();
    void dragTo(const Layout& next);
    void endDrag();
    bool dragging() const { return dragging_; }

    // False when there is nothing to undo or redo. A drag in progress ends first.
    bool undo();
    bool redo();

    // Starts over from `layout` with no steps, as after reading the file again.
    void reset(const Layout& layout);

  private:
    Layout current_;
    std::vector<Layout> undo_, redo_;
    bool dragging_ = false;
};
