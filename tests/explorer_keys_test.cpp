// The live view's table of keys: what each chord triggers, that the table is whole, and that
// the README lists exactly its keys.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/live_pass/ExplorerKeys.h"

namespace {

// Looks each chord up with explorerKeyOf and compares optionals, so a nullopt row asserts that the
// chord triggers nothing. A row gives the character, then the Ctrl and Shift flags. The character
// stays lower case when Shift is held, so Shift can be ignored for one letter ('d' shades either
// way) and choose another key for the next ('a' adds a wall, Shift with 'a' adds a zone).
TEST(ExplorerKeysTest, EachChordTriggersItsKey) {
    const struct {
        KeyChord chord;
        std::optional<ExplorerKey> key;
    } cases[] = {
        {{'d'}, ExplorerKey::kShading},
        {{'d', false, true}, ExplorerKey::kShading},  // Shift does not matter to a letter
        {{'b'}, ExplorerKey::kMarks},
        {{'n'}, ExplorerKey::kNumbers},
        {{'r'}, ExplorerKey::kRace},
        {ctrl('r'), ExplorerKey::kReload},
        {ctrl('r', true), ExplorerKey::kRestore},
        {ctrl('z'), ExplorerKey::kUndo},
        {ctrl('z', true), ExplorerKey::kRedo},
        {ctrl('y'), ExplorerKey::kRedo},
        {ctrl('s'), ExplorerKey::kSave},
        {ctrl('s', true), ExplorerKey::kSaveAs},
        {ctrl('o'), ExplorerKey::kOpen},
        {ctrl('n'), ExplorerKey::kNew},
        {{'n'}, ExplorerKey::kNumbers},  // without Ctrl, the layer's
        {{kF12Key}, ExplorerKey::kPicture},
        {{'p'}, ExplorerKey::kPicture},
        {ctrl('d'), std::nullopt},  // Ctrl + a letter is never the letter's own key
        {{'z'}, ExplorerKey::kZones},
        {{'k'}, ExplorerKey::kCosts},
        {{'x'}, ExplorerKey::kExpanded},
        {{'q'}, std::nullopt},
        {{kEnterKey}, std::nullopt},  // the demo's
        {{kF1Key}, ExplorerKey::kHelp},
        {{'?', false, true}, ExplorerKey::kHelp},
        {ctrl('?'), std::nullopt},
        {{kDeleteKey}, ExplorerKey::kDeleteWall},
        {{kBackSpaceKey}, ExplorerKey::kDeleteWall},
        {{'a'}, ExplorerKey::kAddWall},
        {{'a', false, true}, ExplorerKey::kAddZone},
        {{'+', false, true}, ExplorerKey::kCostUp},  // '+' is typed with Shift on most keyboards
        {{'='}, ExplorerKey::kCostUp},
        {{'-'}, ExplorerKey::kCostDown},
        {{kRightKey}, ExplorerKey::kLonger},
        {{kLeftKey}, ExplorerKey::kShorter},
        {{kUpKey}, ExplorerKey::kWider},
        {{kDownKey}, ExplorerKey::kNarrower},
        {{'c'}, ExplorerKey::kClearance},
        {{'w'}, ExplorerKey::kWave},
        {{'e'}, ExplorerKey::kWaveEnd},
        {{'v'}, ExplorerKey::kExpansion},
        {{'m'}, ExplorerKey::kMethod},
        {{'i'}, ExplorerKey::kSearches},
    };
    // The message prints the chord's name, since the rows have no other label to tell which one
    // failed.
    for (const auto& c : cases) {
        EXPECT_EQ(explorerKeyOf(c.chord), c.key) << keyName(c.chord);
    }
}

// Checks the text built from the bindings: keysFor joins the chords of one key with " or ", and
// controlRows supplies the labels in display order.
TEST(ExplorerKeysTest, TheHelpNamesEachKeyFromItsBindings) {
    const struct {
        ExplorerKey key;
        const char* keys;
    } cases[] = {
        {ExplorerKey::kHelp, "F1 or ?"},
        {ExplorerKey::kRedo, "Ctrl+Y or Ctrl+Shift+Z"},
        {ExplorerKey::kDeleteWall, "Delete or Backspace"},
        {ExplorerKey::kShading, "D"},
    };
    for (const auto& c : cases) EXPECT_EQ(keysFor(c.key), c.keys);
    std::vector<std::string> labels;
    for (const ControlRow& row : controlRows()) labels.push_back(row.control);
    const std::vector<std::string> shown = {"Enter",
                                            "right drag",
                                            "middle drag",
                                            "wheel, L+R drag",
                                            "R",
                                            "D",
                                            "B",
                                            "K",
                                            "X",
                                            "Z",
                                            "N",
                                            "left drag",
                                            "Ctrl + wheel",
                                            "arrows",
                                            "",
                                            "A / Delete or Backspace",
                                            "Shift+A",
                                            "+ or = / -",
                                            "Ctrl+Z / Ctrl+Y or Ctrl+Shift+Z",
                                            "Ctrl+S",
                                            "Ctrl+Shift+S",
                                            "Ctrl+O / Ctrl+N",
                                            "F12 or P",
                                            "Ctrl+R",
                                            "Ctrl+Shift+R",
                                            "C",
                                            "W / V / E",
                                            "M",
                                            "I",
                                            "F1 or ?"};
    // Vector equality covers count, order and spelling, so adding, moving or relabelling a row of
    // the table means changing the list above too.
    EXPECT_EQ(labels, shown);
}

// Duplicates are found by the printed name of the chord across all rows, so two chords that print
// alike clash even when they trigger the same key.
TEST(ExplorerKeysTest, EveryKeyIsBoundAndNoChordTwice) {
    std::set<std::string> chords;
    std::set<int> bound;
    for (const ControlRow& row : controlRows()) {
        for (const KeyBinding& b : row.bindings) {
            EXPECT_TRUE(chords.insert(keyName(b.chord)).second) << keyName(b.chord) << " twice";
            // A binding may have no ExplorerKey. Its chord has already been checked for
            // duplicates, but it binds nothing here.
            if (b.key) bound.insert(int(*b.key));
        }
    }
    // The wheel turns a wall: the window makes those two keys of its notches.
    for (int k = 0; k <= int(ExplorerKey::kMethod); ++k) {  // the last
        if (k == int(ExplorerKey::kTurnLeft) || k == int(ExplorerKey::kTurnRight)) continue;
        // A set holds a value at most once, so the count is 0 or 1. Several chords for one key,
        // such as Delete and Backspace, still give 1.
        EXPECT_EQ(bound.count(k), 1u) << "ExplorerKey " << k << " has no key";
    }
}

// The first column of the markdown table whose first line begins with `firstRow`, from it on.
std::vector<std::string> firstColumn(const std::vector<std::string>& lines,
                                     const std::string& firstRow) {
    std::vector<std::string> cells;
    // Both loops share this index: the first stops at the row that begins with firstRow, the
    // second reads on from there. When no line matches, it ends at lines.size() and the result is
    // empty, which the caller asserts against.
    size_t k = 0;
    while (k < lines.size() && lines[k].rfind(firstRow, 0) != 0) ++k;
    // rfind with position 0 can match only at the start of the line, so the table ends at the
    // first line without a leading "| ".
    for (; k < lines.size() && lines[k].rfind("| ", 0) == 0; ++k) {
        // For "| Enter | the demo's ball" the closing " |" is found at 7, and 7 - 2 = 5 characters
        // from position 2 give "Enter".
        cells.push_back(lines[k].substr(2, lines[k].find(" |", 1) - 2));
    }
    return cells;
}

// The keys a cell of the README names: "Ctrl+Z, Ctrl+Y (or Ctrl+Shift+Z)", "→ / ←", "F1 or ?".
std::vector<std::string> keysOfCell(std::string cell) {
    // Only the brackets go, their contents stay: "Ctrl+Y (or Ctrl+Shift+Z)" still yields both
    // chords.
    for (const char* drop : {"(", ")"}) {
        for (size_t at; (at = cell.find(drop)) != std::string::npos;) cell.erase(at, 1);
    }
    const std::map<std::string, std::string> arrows = {
        {"→", "Right"}, {"←", "Left"}, {"↑", "Up"}, {"↓", "Down"}};
    std::vector<std::string> keys;
    std::string word;
    // Words are split at white space, so a chord must be written without spaces, as in "Ctrl+Z".
    std::istringstream in(cell);
    while (in >> word) {
        if (word == "or" || word == "/") continue;
        if (word.back() == ',') word.pop_back();
        // The mouse's rows are not keys.
        for (const char* mouse : {"drag", "wheel", "click", "mouse", "left", "right"}) {
            // One mouse word discards the whole cell, including words already collected: "Ctrl +
            // wheel" gives no keys, not "Ctrl" and "+".
            if (word == mouse) return {};
        }
        // Arrows are translated after the mouse check. The match is case-sensitive, so "Left" from
        // an arrow could not be taken for the mouse's "left" in any case.
        keys.push_back(arrows.count(word) > 0 ? arrows.at(word) : word);
    }
    return keys;
}

TEST(ExplorerKeysTest, TheReadmeListsEveryKeyOfTheTableAndNoOther) {
    std::ifstream in(README_PATH);
    ASSERT_TRUE(in) << README_PATH;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The live view's keys, then the editing ones.
    std::vector<std::string> cells = firstColumn(lines, "| Enter | the demo's ball");
    // The table is found by the wording of its first row, so rewording that row in the README
    // stops the test here.
    ASSERT_FALSE(cells.empty()) << "no key list in the README";
    const std::vector<std::string> editing = firstColumn(lines, "| left drag on a wall |");
    ASSERT_FALSE(editing.empty()) << "no editing keys in the README";
    cells.insert(cells.end(), editing.begin(), editing.end());

    // Multisets ignore order but keep repeats, so a key listed twice in the README and bound once
    // in the table is a mismatch.
    std::multiset<std::string> readme;
    for (const std::string& cell : cells) {
        for (const std::string& key : keysOfCell(cell)) readme.insert(key);
    }
    std::multiset<std::string> table;
    for (const ControlRow& row : controlRows()) {
        // Chords without an ExplorerKey go in as well, so the README has to list those too.
        for (const KeyBinding& b : row.bindings) table.insert(keyName(b.chord));
    }
    // The README must spell each chord exactly as keyName prints it, apart from the arrows
    // translated above.
    EXPECT_EQ(readme, table);
}

}  // namespace
