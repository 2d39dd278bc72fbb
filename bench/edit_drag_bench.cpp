// layout_explorer --view on a layout, with every pass recorded: run by bench/edit_drag.py, which
// drags a wall with the left button meanwhile. At the close it prints, for the passes during
// which something was dragged, one machine-readable line:
//
//   drag_passes=N seconds=S passes_per_second=P skipped=K replans=R work_ms_median=A
//   work_ms_p99=B work_ms_max=C path_updates=U path_updates_per_second=V
//
// skipped counts the passes whose drawing the pacer skipped because the loop was behind;
// path_updates how often the searched paths were shown anew during the drag.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "bench/Percentile.h"
#include "explorer/live_pass/LivePass.h"
#include "explorer/live_window/LiveProgram.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: edit_drag_bench LAYOUT.toml\n";
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    std::vector<double> work;
    long passes = 0, skipped = 0;
    uint64_t firstRevision = 0, lastRevision = 0;
    Clock::time_point first, last;
    const LiveStage* stage = nullptr;
    uint64_t stageUpdates = 0, pathUpdates = 0;
    const int code =
        runLiveView(argv[1], std::cout, stdout, std::cerr,
                    [&](const LivePass& explorer, bool drawn, int64_t micros) {
                        if (explorer.editor().grabbed() == LayoutEditor::Grabbed::kNothing) return;
                        const Clock::time_point now = Clock::now();
                        if (passes == 0) first = now, firstRevision = explorer.editor().revision();
                        last = now;
                        lastRevision = explorer.editor().revision();
                        ++passes;
                        if (!drawn) ++skipped;
                        work.push_back(double(micros) / 1000.0);
                        // A drag keeps its stage; one made anew starts its count again.
                        const uint64_t updates = explorer.stage().pathUpdates();
                        if (&explorer.stage() != stage || updates < stageUpdates)
                            stage = &explorer.stage(), stageUpdates = 0;
                        pathUpdates += updates - stageUpdates;
                        stageUpdates = updates;
                    });
    const double seconds = std::chrono::duration<double>(last - first).count();
    std::printf(
        "drag_passes=%ld seconds=%.2f passes_per_second=%.2f skipped=%ld replans=%llu "
        "work_ms_median=%.2f work_ms_p99=%.2f work_ms_max=%.2f path_updates=%llu "
        "path_updates_per_second=%.2f\n",
        passes, seconds, passes > 1 ? double(passes - 1) / seconds : 0.0, skipped,
        static_cast<unsigned long long>(lastRevision - firstRevision), percentile(work, 0.5),
        percentile(work, 0.99), work.empty() ? 0.0 : *std::max_element(work.begin(), work.end()),
        static_cast<unsigned long long>(pathUpdates), seconds > 0.0 ? pathUpdates / seconds : 0.0);
    return code;
}
