#pragma once

#include <iterator>

// The keys the live view has beyond the demo's. The demo's own window never reads them.
enum class ExplorerKey {
    kHelp,
    kShading,
    kMarks,
    kNumbers,
    kRace,
    // Editing the layout.
    kUndo,
    kRedo,
    kSave,
    kReload,      // the file again, dropping the window's edits
    kAddWall,     // at the pointer
    kDeleteWall,  // the selected one
    kLonger,      // the selected wall along its own x
    kShorter,
    kWider,  // along its own z
    kNarrower,
    kTurnLeft,  // a notch of Ctrl + wheel: counter-clockwise seen from above
    kTurnRight,
    // Planning and the field.
    kClearance,  // planning with the clearance or without
    kWave,       // the wavefront replayed ring by ring
    kWaveEnd,    // the replay skipped to its end
};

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
    {"B", "blocked dark, clearance grey, unreached mauve"},
    {"N", "distance numbers on cells large enough"},
    {"left drag", "move a wall, the start or the goal"},
    {"Ctrl + wheel", "turn the selected wall 15 degrees"},
    {"arrows", "selected wall: Right/Left longer/shorter"},
    {"", "  Up/Down wider/narrower (a cell a press)"},
    {"A / Delete", "add a wall at the pointer / delete it"},
    {"Ctrl+Z, Ctrl+Y", "undo, redo (also Ctrl+Shift+Z)"},
    {"Ctrl+S", "save (the user's own file kept as .bak)"},
    {"Ctrl+R", "read the file again, dropping edits"},
    {"C", "plan with the clearance (ball's width) or not"},
    {"W / E", "replay the wavefront / skip to its end"},
    {"F1 or ?", "this help"},
};
inline constexpr int kControlCount = int(std::size(kControls));
