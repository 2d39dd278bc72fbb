#pragma once

#include <iterator>

// The keys the live view has beyond the demo's. The demo's own window never reads them.
enum class ExplorerKey { kHelp, kShading, kMarks, kNumbers, kRace };

// Every control of the live view, the demo's first, as the help overlay lists them.
struct ControlRow {
    const char* control;
    const char* does;
};

inline constexpr ControlRow kControls[] = {
    {"Enter", "the ball: rest, seek the goal, descend the map"},
    {"right drag", "orbit the camera"},
    {"middle drag", "pan the camera"},
    {"wheel, L+R drag", "zoom (Shift + right drag too)"},
    {"R", "race both moving modes from the start"},
    {"D", "distance shading (nearer is lighter)"},
    {"B", "blocked (dark) and unreached (mauve) cells"},
    {"N", "distance numbers on cells large enough"},
    {"F1 or ?", "this help"},
};
inline constexpr int kControlCount = int(std::size(kControls));
