#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/fk_Model.h"
#include "planning/GridSpan.h"

// What the live view draws over its 3D picture, kept up to date by the pass: the distance
// numbers of the planned grid as the camera sees them, the help, and along the bottom what the
// user must know: the last problem with the file, that the file changed on disk under unsaved
// edits, a recovery file found at the start, and what the last save did.
struct ExplorerOverlay {
    const fk_Model* camera = nullptr;
    ConstGridView grid{nullptr, {}};  // the shown layout's distances
    int32_t farthest = 0;             // the largest of them, for the numbers' contrast
    int32_t unit = 1;  // what a shown number counts: a least-cost field's in whole edge steps
    int32_t reached = INT32_MAX;   // while the wavefront is replayed: its last ring shown
    std::vector<fk_Vector> balls;  // the centres of the balls shown: no number hides them
    bool numbers = true;
    bool help = false;
    bool unsaved = false;  // the window's layout differs from the file's
    std::string problem;   // "FILE:LINE:COLUMN: ..." while the file cannot be used
    std::string notice;    // the file changed on disk while the window has unsaved edits
    std::string recovery;  // a recovery file found at the start, until restored or gone
    std::string status;    // what the last save or reload did, for a few seconds
    // The line under the messages: the cell under the pointer, the grid, the layers shown.
    std::string statusLine;
    // The searches' panel, empty while hidden: a line per method, after a heading, each with
    // the colour (0xRRGGBB) its path is drawn in.
    struct PanelLine {
        std::string text;
        std::optional<uint32_t> swatch;
    };
    std::vector<PanelLine> searches;
};
