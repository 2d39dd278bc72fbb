/*
 * Drives the live view pass by pass: waiting keys first, then the watched file, then the shown
 * stage. The layer switches live here and not in the stage, so a re-read layout keeps them. The
 * overlay points into the current stage, which is why every new stage goes through show().
 */
#include "tools/LiveExplorer.h"

#include <utility>

#include "tools/LayoutReader.h"

LiveExplorer::LiveExplorer(std::string path, const Layout& layout, ExplorerDisplay& display,
                           FileWatch& watch, TimerServices& clock, std::ostream& text,
                           FILE* formatted, std::ostream& errors)
    : path_(std::move(path)),
      display_(display),
      watch_(watch),
      clock_(clock),
      text_(text),
      formatted_(formatted),
      errors_(errors) {
    show(std::make_unique<LiveStage>(layout, display_, layers_, text_, formatted_));
}

void LiveExplorer::pass() {
    ExplorerKey key;
    while (display_.nextKey(&key)) take(key);

    const uint32_t now = clock_.timeGetTime();
    if (watch_.changed()) {
        changePending_ = true;
        lastChange_ = now;
    }
    // Each change restarts the wait: changes seen at 0 and 60 ms are read at the first pass from
    // 160 ms on.
    if (changePending_ && uint32_t(now - lastChange_) >= kSettleMs) {
        changePending_ = false;
        reread();
    }
    stage_->pass(text_);
}

void LiveExplorer::take(ExplorerKey key) {
    switch (key) {
        case ExplorerKey::kHelp:
            overlay_.help = !overlay_.help;
            return;
        case ExplorerKey::kRace:
            stage_->startRace();
            return;
        case ExplorerKey::kShading:
            layers_.shading = !layers_.shading;
            break;
        case ExplorerKey::kMarks:
            layers_.marks = !layers_.marks;
            break;
        case ExplorerKey::kNumbers:
            layers_.numbers = !layers_.numbers;
            overlay_.numbers = layers_.numbers;
            // The overlay draws the numbers, so the field's image need not be made again.
            return;
    }
    stage_->showLayers(layers_);
}

void LiveExplorer::reread() {
    Layout layout;
    LayoutError error;
    if (!readLayout(path_, layout, error)) {
        const std::string problem = error.text();
        // Said once for each new problem, not at every change that keeps it.
        if (problem != overlay_.problem) errors_ << problem << std::endl;
        overlay_.problem = problem;
        return;
    }
    overlay_.problem.clear();
    text_ << "\n-- " << path_ << " read again --\n\n";
    // Built while the old stage still lives, because the view is copied from it before show()
    // replaces it.
    auto next = std::make_unique<LiveStage>(layout, display_, layers_, text_, formatted_);
    next->takeViewFrom(*stage_);
    show(std::move(next));
}

void LiveExplorer::show(std::unique_ptr<LiveStage> stage) {
    // This destroys the old stage, so the overlay's camera and grid must be set again before the
    // next painting.
    stage_ = std::move(stage);
    overlay_.camera = &stage_->camera();
    overlay_.grid = stage_->plan().map.view();
    overlay_.farthest = farthestDistance(overlay_.grid);
    overlay_.numbers = layers_.numbers;
}
