#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

class FrameCapture;
class LivePass;

// What a benchmark learns after each pass of the view: the explorer, whether the pass drew the
// picture or skipped it, and how long the pass's own work took (microseconds).
using LivePassProbe = std::function<void(const LivePass&, bool drawn, int64_t workMicros)>;

// layout_explorer --view: the demo's window on the layout in `path`, watched and shown again
// whenever it changes. Prints each plan as the headless run does (text and formatted) and the
// file's problems on `errors`. Returns the exit code: kExitDone when the window is closed,
// kExitRefused when the file cannot be used at the start. With a capture, the run ends once
// the picture it asks for is written.
int runLiveView(const std::string& path, std::ostream& text, FILE* formatted, std::ostream& errors,
                const LivePassProbe& probe = {}, FrameCapture* capture = nullptr);
