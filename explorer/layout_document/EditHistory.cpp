/*
 * Holds the live layout in current_ and whole copies of earlier and undone ones on two stacks: a
 * new step pushes the old layout on undo_ and empties redo_, while undo and redo move layouts from
 * one side to the other.
 */
#include "explorer/layout_document/EditHistory.h"

void EditHistory::change(const Layout& next) {
    if (dragging_) endDrag();
    if (next == current_) return;
    undo_.push_back(current_);
    redo_.clear();
    current_ = next;
}

void EditHistory::beginDrag() {
    if (dragging_) endDrag();
    // Saved once, before the first move: dragTo then overwrites current_ without adding steps.
    undo_.push_back(current_);
    dragging_ = true;
}

void EditHistory::dragTo(const Layout& next) {
    if (!dragging_) beginDrag();
    current_ = next;
}

void EditHistory::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    if (undo_.back() == current_) {
        undo_.pop_back();  // a click without a move is no step
    } else {
        // Waits until the drag proves to be a step, so a mere click keeps the redo steps.
        redo_.clear();
    }
}

bool EditHistory::undo() {
    endDrag();
    if (undo_.empty()) return false;
    redo_.push_back(std::move(current_));
    current_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool EditHistory::redo() {
    endDrag();
    if (redo_.empty()) return false;
    undo_.push_back(std::move(current_));
    current_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

void EditHistory::reset(const Layout& layout) {
    current_ = layout;
    undo_.clear();
    redo_.clear();
    dragging_ = false;
}
