/*
 * Keeps one table of controls and derives from it both the help's rows and the answer to a key
 * press, so a binding is entered in one place. controlRows expands the table, taking the field's
 * layers from fieldLayers() and the mode texts from the caller's modes. explorerKeyOf searches
 * those rows for a chord, and keysFor searches them the other way, from action to keys. labelOf
 * and keyName write the names, so an unlabelled row's label follows from its bindings.
 */
#include "explorer/live_pass/ExplorerKeys.h"

#include <cctype>
#include <iterator>

#include "explorer/live_pass/FieldImage.h"

namespace {

std::string enterDoes(MotionModeList modes) {
    std::string does = "the ball:";
    const char* separator = " ";
    for (const MotionModeRow& mode : modes) {
        if (!mode.entered) continue;  // raced, not stepped through by Enter
        does += separator;
        does += mode.doing;
        separator = ", ";
    }
    return does;
}

std::string raceDoes(MotionModeList modes) {
    const int32_t moving = modes.movingCount();
    // Two moving modes read "race both moving modes from the start", three read "race all 3 moving
    // modes from the start".
    return "race " + (moving == 2 ? std::string("both") : "all " + std::to_string(moving)) +
           " moving modes from the start";
}

// A row of the table: its help text and the keys it binds. A row with a label lists the mouse
// or a group of keys under a word of its own; without one, its keys' names are its label.
struct KeyRow {
    const char* label;  // null: the keys' names
    const char* does;
    // Unused slots keep chord.key 0, by which controlRows drops them.
    KeyBinding bindings[4];
    std::string (*describe)(MotionModeList modes) = nullptr;  // a text naming the modes
    bool layers = false;  // stands for one row per layer of the field, from their table
};

// An empty label differs from a null one: it is shown as it stands, so the Up/Down row reads as a
// continuation of the arrows row, while null has labelOf build the label.
const KeyRow kKeyRows[] = {
    {nullptr, nullptr, {{{kEnterKey}, std::nullopt}}, enterDoes},  // the demo's own
    {"right drag", "orbit the camera", {}},
    {"middle drag", "pan the camera", {}},
    {"wheel, L+R drag", "zoom (Shift + right drag too)", {}},
    {nullptr, nullptr, {{{'r'}, ExplorerKey::kRace}}, raceDoes},
    {nullptr, nullptr, {}, nullptr, true},
    {"left drag", "move a wall, a zone, the start or the goal", {}},
    {"Ctrl + wheel", "turn the selected wall or zone 15 degrees", {}},
    {"arrows",
     "selection: Right/Left longer/shorter",
     {{{kRightKey}, ExplorerKey::kLonger}, {{kLeftKey}, ExplorerKey::kShorter}}},
    {"",
     "  Up/Down wider/narrower (a cell a press)",
     {{{kUpKey}, ExplorerKey::kWider}, {{kDownKey}, ExplorerKey::kNarrower}}},
    {nullptr,
     "add a wall at the pointer / delete the selected",
     {{{'a'}, ExplorerKey::kAddWall},
      {{kDeleteKey}, ExplorerKey::kDeleteWall},
      {{kBackSpaceKey}, ExplorerKey::kDeleteWall}}},
    {nullptr, "add a cost zone at the pointer", {{{'a', false, true}, ExplorerKey::kAddZone}}},
    {nullptr,
     "selected zone's cost a step up / down",
     {{{'+'}, ExplorerKey::kCostUp},
      {{'='}, ExplorerKey::kCostUp},
      {{'-'}, ExplorerKey::kCostDown}}},
    {nullptr,
     "undo / redo",
     {{ctrl('z'), ExplorerKey::kUndo},
      {ctrl('y'), ExplorerKey::kRedo},
      {ctrl('z', true), ExplorerKey::kRedo}}},
    {nullptr, "save (the user's own file kept as .bak)", {{ctrl('s'), ExplorerKey::kSave}}},
    {nullptr, "save under a new name", {{ctrl('s', true), ExplorerKey::kSaveAs}}},
    {nullptr,
     "open another layout / start a new one",
     {{ctrl('o'), ExplorerKey::kOpen}, {ctrl('n'), ExplorerKey::kNew}}},
    {nullptr,
     "write the picture as NAME-1.png, NAME-2.png ...",
     {{{kF12Key}, ExplorerKey::kPicture}, {{'p'}, ExplorerKey::kPicture}}},
    {nullptr, "read the file again, dropping edits", {{ctrl('r'), ExplorerKey::kReload}}},
    {nullptr, "restore the edits of FILE.recovery", {{ctrl('r', true), ExplorerKey::kRestore}}},
    {nullptr, "plan with the clearance (ball's width) or not", {{{'c'}, ExplorerKey::kClearance}}},
    {nullptr,
     "replay the wavefront / the expansion / end",
     {{{'w'}, ExplorerKey::kWave},
      {{'v'}, ExplorerKey::kExpansion},
      {{'e'}, ExplorerKey::kWaveEnd}}},
    {nullptr, "the search shown and followed, then all", {{{'m'}, ExplorerKey::kMethod}}},
    {nullptr, "searches' panel: length, expanded cells, time", {{{'i'}, ExplorerKey::kSearches}}},
    {nullptr, "this help", {{{kF1Key}, ExplorerKey::kHelp}, {{'?'}, ExplorerKey::kHelp}}},
};

// The keys' names, "or" between keys that do the same and "/" between the others.
std::string labelOf(const std::vector<KeyBinding>& bindings) {
    std::string label;
    for (size_t k = 0; k < bindings.size(); ++k) {
        // Only neighbours are compared, so keys of one action must stand together in a row: '+',
        // '=' and '-' give "+ or = / -".
        if (k > 0) label += bindings[k].key == bindings[k - 1].key ? " or " : " / ";
        label += keyName(bindings[k].chord);
    }
    return label;
}

}  // namespace

std::vector<ControlRow> controlRows(MotionModeList modes) {
    std::vector<ControlRow> rows;
    for (const KeyRow& row : kKeyRows) {
        if (row.layers) {
            for (const FieldLayerRow& layer : fieldLayers()) {
                const KeyBinding binding{{layer.letter}, layer.key};
                rows.push_back({keyName(binding.chord), layer.does, {binding}});
            }
            // The layers' row has null for both label and text, so it must not reach the code
            // below.
            continue;
        }
        ControlRow shown;
        for (const KeyBinding& binding : row.bindings) {
            if (binding.chord.key != 0) shown.bindings.push_back(binding);
        }
        shown.control = row.label != nullptr ? row.label : labelOf(shown.bindings);
        shown.does = row.describe != nullptr ? row.describe(modes) : row.does;
        rows.push_back(std::move(shown));
    }
    return rows;
}

std::optional<ExplorerKey> explorerKeyOf(KeyChord chord) {
    // Built once, with the default modes: only the bindings are read here, and the modes change
    // nothing but help texts.
    static const std::vector<ControlRow> rows = controlRows();
    const KeyBinding* loose = nullptr;
    for (const ControlRow& row : rows) {
        for (const KeyBinding& b : row.bindings) {
            if (b.chord.key != chord.key || b.chord.ctrl != chord.ctrl) continue;
            if (b.chord.shift == chord.shift) return b.key;
            // Held back until every row is seen, since an exact match may come later: Shift+A
            // first meets plain A (add a wall), then its own row (add a zone). A '+' typed with
            // Shift has no such row and falls back to the plain one.
            if (!b.chord.shift) loose = &b;
        }
    }
    return loose != nullptr ? loose->key : std::nullopt;
}

std::string keysFor(ExplorerKey key) {
    std::vector<KeyBinding> keys;
    for (const ControlRow& row : controlRows()) {
        for (const KeyBinding& b : row.bindings) {
            if (b.key == key) keys.push_back(b);
        }
    }
    // These all share one action, so labelOf joins them with "or"; an action without a key, such
    // as kTurnLeft, gives an empty string.
    return labelOf(keys);
}

std::string keyName(KeyChord chord) {
    static const char* const named[] = {"Enter", "Delete", "Backspace", "Left", "Right",
                                        "Up",    "Down",   "F1",        "F12"};
    std::string name = chord.ctrl ? "Ctrl+" : "";
    if (chord.shift) name += "Shift+";
    // The names stand in NamedKey's order: kEnterKey (0x100) is index 0, kF12Key (0x108) index 8.
    // A key added to the enum needs its name at the same place.
    if (chord.key >= kEnterKey) return name + named[chord.key - kEnterKey];
    return name + char(std::toupper(chord.key));
}
