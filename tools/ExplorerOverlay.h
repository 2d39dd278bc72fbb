#pragma once

#include <string>

#include "app/GridView.h"
#include "kit/fk_Model.h"

// What the live view draws over its 3D picture, kept up to date by the pass: the distance
// numbers of the planned grid as the camera sees them, the help and the last problem with the
// file.
struct ExplorerOverlay {
    const fk_Model* camera = nullptr;
    ConstGridView grid{nullptr, {}};  // the shown layout's distances
    int32_t farthest = 0;             // the largest of them, for the numbers' contrast
    bool numbers = true;
    bool help = false;
    std::string problem;  // "FILE:LINE:COLUMN: ..." while the file cannot be used
};
