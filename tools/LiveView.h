#pragma once

#include <cstdio>
#include <ostream>
#include <string>

// layout_explorer --view: the demo's window on the layout in `path`, watched and shown again
// whenever it changes. Prints each plan as the headless run does (text and formatted) and the
// file's problems on `errors`. Returns the exit code: kExitDone when the window is closed,
// kExitRefused when the file cannot be used at the start.
int runLiveView(const std::string& path, std::ostream& text, FILE* formatted, std::ostream& errors);
