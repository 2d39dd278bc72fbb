#include "explorer/live_window/LiveProgram.h"

#include <FL/Fl_Window.H>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "explorer/layout_document/LayoutReader.h"
#include "explorer/live_pass/BestFileWatch.h"
#include "explorer/live_pass/LivePass.h"
#include "explorer/live_pass/PathAnswerFile.h"
#include "explorer/live_window/CloseDialog.h"
#include "explorer/live_window/ExplorerWindow.h"
#include "explorer/live_window/NativePathDialog.h"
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

// No file at `path`, in a folder that is there: a new layout may start at it.
bool newFileAt(const std::string& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error) || error) return false;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() || std::filesystem::is_directory(folder, error);
}

// The window's title and the close's question follow the layout shown.
class Titles {
  public:
    Titles(Fl_Window& top, CloseDialog& question) : top_(top), question_(question) {}
    void follow(const std::string& path) {
        if (path == shown_) return;
        shown_ = path;
        top_.copy_label(("FK TEST - " + fileName(path)).c_str());
        question_.retitle("Unsaved edits - " + fileName(path));
    }

  private:
    Fl_Window& top_;
    CloseDialog& question_;
    std::string shown_;
};

// The picture the user asked for goes to the window, and how its writing went back to the
// explorer.
void passPictures(LivePass& explorer, ExplorerWindow& view) {
    if (const std::optional<ExplorerWindow::PictureWritten> done = view.takePictureWritten()) {
        explorer.pictureWritten(done->path, done->written, done->why);
    }
    if (const std::optional<std::string> wanted = explorer.takePictureRequest()) {
        view.writePicture(*wanted);
    }
}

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
    if (newFileAt(path)) {
        // Offered in the window: nothing is written until the user saves.
        layout = LivePass::newLayout();
        errors << path << " does not exist: a new layout, written there by a save\n";
    } else if (!readLayout(path, layout, error)) {
        errors << error.text() << '\n';
        return kExitRefused;
    }

    Fl_Window top(512, 512);
    ExplorerWindow view(0, 0, 512, 512);
    top.end();
    // The view grows with the window, which may be maximised; smaller than this is no use.
    top.resizable(&view);
    top.size_range(160, 160);
    FrameRateController pacer{60, true};

    LivePass explorer(path, layout, view, *watch, systemTimerServices(), text, formatted, errors);
    // The dialog runs its own event loop inside a pass's event handling: the frame loop goes
    // on after the answer, the pacer skipping the drawings it is then behind on.
    CloseDialog question("Unsaved edits - " + fileName(path));
    Titles titles(top, question);
    titles.follow(path);
    // A script answers the path questions from a file instead of the chooser.
    const char* answers = std::getenv(PathAnswerFile::kEnvironment);
    NativePathDialog chooser;
    std::optional<PathAnswerFile> scripted;
    if (answers != nullptr && answers[0] != '\0') scripted.emplace(answers);
    explorer.allowSwitching({&question,
                             scripted ? static_cast<PathQuestion*>(&*scripted) : &chooser,
                             [](const std::string& p) { return watchFile(p); }});
    Closing closing{explorer, question};
    top.callback(closeWhenAllowed, &closing);
    view.setOverlay(&explorer.overlay());
    top.show();
    view.show();
    if (!probe) {
        runFrameLoop(
            top, view, pacer,
            [&] {
                passPictures(explorer, view);
                explorer.pass();
                titles.follow(explorer.path());
            },
            capture);
        return kExitDone;
    }
    runFrameLoop(
        top, view, pacer,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            passPictures(explorer, view);
            explorer.pass();
            titles.follow(explorer.path());
            const auto t1 = std::chrono::steady_clock::now();
            probe(explorer, pacer.shouldDraw(),
                  std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count());
        },
        capture);
    return kExitDone;
}
