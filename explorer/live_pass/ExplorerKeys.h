#pragma once

#include <optional>
#include <string>
#include <vector>

#include "motion/MotionMode.h"

// The keys the live view has beyond the demo's. The demo's own window never reads them.
enum class ExplorerKey {
    kHelp,
    kShading,
    kMarks,
    kNumbers,
    kZones,
    kCosts,
    kExpanded,
    kRace,
    // Editing the layout.
    kUndo,
    kRedo,
    kSave,
    kSaveAs,      // under a new name, asked for
    kOpen,        // another layout, asked for
    kNew,         // a new layout at a path asked for
    kPicture,     // the picture written as PNG beside the layout
    kReload,      // the file again, dropping the window's edits
    kRestore,     // the edits kept in the recovery file, after a crash
    kAddWall,     // at the pointer
    kAddZone,     // at the pointer
    kDeleteWall,  // the selected wall or zone
    kCostUp,      // the selected zone's
    kCostDown,
    kLonger,  // the selected wall or zone along its own x
    kShorter,
    kWider,  // along its own z
    kNarrower,
    kTurnLeft,  // a notch of Ctrl + wheel: counter-clockwise seen from above
    kTurnRight,
    // Planning and the field.
    kClearance,  // planning with the clearance or without
    kWave,       // the wavefront replayed ring by ring
    kExpansion,  // the shown search's expansion replayed cell by cell
    kWaveEnd,    // the replays skipped to their end
    kMethod,     // the search method whose path is shown and followed, then all of them
    kSearches,   // the panel of every method's length, expanded cells and time
};

// The keys that have no character of their own, numbered above every character.
enum NamedKey : int {
    kEnterKey = 0x100,
    kDeleteKey,
    kBackSpaceKey,
    kLeftKey,
    kRightKey,
    kUpKey,
    kDownKey,
    kF1Key,
    kF12Key,
};

// A key as the window saw it go down: a lower-case letter, another character ('?') or a
// NamedKey, with the modifiers held.
struct KeyChord {
    int key = 0;
    bool ctrl = false;
    bool shift = false;
};

constexpr KeyChord ctrl(int key, bool shift = false) {
    return {key, true, shift};
}

// A key and what it triggers; a key of the demo's own (Enter) triggers nothing here.
struct KeyBinding {
    KeyChord chord;
    std::optional<ExplorerKey> key;
};

// One row of the help as shown, with the keys it binds (none for the mouse).
struct ControlRow {
    std::string control;
    std::string does;
    std::vector<KeyBinding> bindings;
};

// Every control of the live view in the help's order, the demo's first: the modes named by
// `modes`.
std::vector<ControlRow> controlRows(MotionModeList modes = {});

// The explorer's key a chord triggers. A chord with Shift held finds the row with Shift, or
// else the same key without it; Ctrl must match.
std::optional<ExplorerKey> explorerKeyOf(KeyChord chord);

// The keys that trigger `key`, as the help's row of them says: "F1 or ?".
std::string keysFor(ExplorerKey key);

// How the help writes a key: "D", "Ctrl+Shift+Z", "Delete", "?".
std::string keyName(KeyChord chord);
