#include "explorer/live_window/LiveProgram.h"

#include <FL/Fl_Window.H>

#include <chrono>
#include <memory>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/live_pass/BestFileWatch.h"
#include "explorer/live_pass/LivePass.h"
#include "explorer/live_window/CloseDialog.h"
#include "explorer/live_window/ExplorerWindow.h"
#include "explorer/plan_report/ExplorerCommand.h"
#include "loop/FrameLoop.h"
#include "loop/FrameRateController.h"
#include "loop/WindowClose.h"
#include "platform/TimerServices.h"

namespace {

std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

struct Closing {
    LivePass& explorer;
    CloseQuestion& question;
};

// The top-level window's callback: the window manager's close ends the view once the explorer
// allows it, after asking about unsaved edits. Escape closes nothing, as in the demo.
void closeWhenAllowed(Fl_Widget* window, void* data) {
    if (!closeAskedFor()) return;
    Closing& closing = *static_cast<Closing*>(data);
    if (closing.explorer.mayClose(closing.question)) window->hide();
}

}  // namespace

int runLiveView(const std::string& path, std::ostream& text, FILE* formatted, std::ostream& errors,
                const LivePassProbe& probe, FrameCapture* capture) {
    // Watching first: a change made while the file is read is then not missed.
    const std::unique_ptr<FileWatch> watch = watchFile(path);
    Layout layout;
    LayoutError error;
    if (!readLayout(path, layout, error)) {
        errors << error.text() << '\n';
        return kExitRefused;
    }

    const std::string title = "FK TEST - " + fileName(path);
    Fl_Window top(512, 512, title.c_str());
    ExplorerWindow view(0, 0, 512, 512);
    top.end();
    FrameRateController pacer{60, true};

    LivePass explorer(path, layout, view, *watch, systemTimerServices(), text, formatted, errors);
    // The dialog runs its own event loop inside a pass's event handling: the frame loop goes
    // on after the answer, the pacer skipping the drawings it is then behind on.
    CloseDialog question("Unsaved edits - " + fileName(path));
    Closing closing{explorer, question};
    top.callback(closeWhenAllowed, &closing);
    view.setOverlay(&explorer.overlay());
    top.show();
    view.show();
    if (!probe) {
        runFrameLoop(
            top, view, pacer, [&explorer] { explorer.pass(); }, capture);
        return kExitDone;
    }
    runFrameLoop(
        top, view, pacer,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            explorer.pass();
            const auto t1 = std::chrono::steady_clock::now();
            probe(explorer, pacer.shouldDraw(),
                  std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count());
        },
        capture);
    return kExitDone;
}
