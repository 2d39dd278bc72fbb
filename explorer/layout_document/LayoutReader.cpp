/*
 * Turns the TOML text of a layout into a checked Layout, or into one error with file, line and
 * column. readLayout loads the bytes and hands them to parseLayout, which has toml++ build a tree
 * and readRoot walk it, filling a fresh Layout. A failed check calls refuse, whose exception
 * leaves the whole walk and is caught in parseLayout; the caller's layout is assigned once the
 * walk has succeeded. When the text is not TOML at all, openValueBefore scans it a second time for
 * a bracket left open on an earlier line.
 */
#include "explorer/layout_document/LayoutReader.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

#include "explorer/layout_document/WrittenNumber.h"
#include "planning/GridGeometry.h"
#include "world/World.h"

namespace {

// The first fault found, thrown from deep in the checks to the one place that reports it.
struct Refusal {
    // Held by value: the parsed tree is destroyed while the exception travels, before
    // parseLayout's handler reads these.
    toml::source_position where;
    std::string message;
};

// As it does not return, callers may use a pointer or optional right after the check that calls
// it. The position kept is where the region begins.
[[noreturn]] void refuse(const toml::source_region& at, std::string message) {
    throw Refusal{at.begin, std::move(message)};
}

const char* kindOf(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "a list";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "a whole number";
        case toml::node_type::floating_point:
            return "a decimal number";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        default:
            return "nothing";
    }
}

// A finite number, whole or not; `name` is the key as the user sees it ("wall.turn").
double number(const toml::node& node, const std::string& name, const char* expected) {
    // Whole numbers pass as well, so 3 and 3.0 read alike, while the string "3" is refused by its
    // kind.
    if (!node.is_number()) {
        refuse(node.source(), name + " must be " + expected + ", found " + kindOf(node));
    }
    const double v = node.value<double>().value_or(0.0);
    // TOML has inf and nan as floating-point values, so the check of the kind lets them through.
    if (!std::isfinite(v)) {
        refuse(node.source(), name + " must be a finite number, found " + writtenNumber(v));
    }
    return v;
}

// Two finite numbers, [a, b].
void pair(const toml::node& node, const std::string& name, const char* expected, double& a,
          double& b) {
    const std::string wanted = name + " must be two numbers " + expected;
    const toml::array* list = node.as_array();
    if (!list) refuse(node.source(), wanted + ", found " + kindOf(node));
    if (list->size() != 2) {
        refuse(node.source(), wanted + ", found " + std::to_string(list->size()) + " items");
    }
    // Both items are checked before either is read, so [1, "a"] is refused in the words for the
    // pair and at the item's own position. The calls below can then refuse an item only for not
    // being finite.
    for (const toml::node& item : *list) {
        if (!item.is_number()) refuse(item.source(), wanted + ", found " + kindOf(item));
    }
    a = number(*list->get(0), name, "a number");
    b = number(*list->get(1), name, "a number");
}

// A typo must not pass for a default: every key of a table must be one the layout knows.
void onlyKnownKeys(const toml::table& table, const std::string& where,
                   std::initializer_list<const char*> known, const char* listed) {
    for (const auto& [key, value] : table) {
        bool found = false;
        // The comparison is exact, case included: "Centre" is refused where "centre" is known. The
        // error points at the key, not at its value.
        for (const char* k : known) found = found || key.str() == k;
        if (!found) {
            refuse(key.source(), "unknown key \"" + std::string(key.str()) + "\" in " + where +
                                     "; expected " + listed);
        }
    }
}

// The position a missing key would be reported at: the table's header, else the file's top.
toml::source_region headerOf(const toml::table& table) {
    toml::source_region at = table.source();
    if (at.begin.line == 0) at.begin = {1, 1};
    return at;
}

// Reads start or goal, for which there is no default. The layout passed in must already have its
// final cells and cellSize, as the extent of the floor is worked out from them.
FloorPoint floorPoint(const toml::table& root, const char* name, const Layout& layout) {
    const toml::node* node = root.get(name);
    if (!node) {
        refuse(headerOf(root),
               std::string("the layout has no ") + name + "; expected " + name + " = [x, z]");
    }
    FloorPoint p;
    pair(*node, name, "[x, z]", p.x, p.z);
    const double half = layout.halfFloor();
    // The cell as the motion code finds it: a point a rounding error short of the far edge
    // lands on no cell, so it counts as off the floor too.
    const GridGeometry grid{layout.cells, layout.cellSize};
    const CellIndex cell = grid.cellAt({p.x, 0.0, p.z});
    if (!(std::fabs(p.x) < half && std::fabs(p.z) < half) || !grid.contains(cell.i, cell.j)) {
        refuse(node->source(),
               std::string(name) + " (" + writtenNumber(p.x) + ", " + writtenNumber(p.z) +
                   ") is off the floor; expected x and z between " + writtenNumber(-half) +
                   " and " + writtenNumber(half) + ", exclusive");
    }
    return p;
}

// A whole number from `low` to `high`; `why` follows the range in the message.
int32_t wholeNumber(const toml::node& node, const std::string& name, int32_t low, int32_t high,
                    const char* why = "") {
    const std::string wanted = name + " must be a whole number from " + std::to_string(low) +
                               " to " + std::to_string(high) + why;
    // value_exact does not convert, so 5.0 is refused as a decimal number. The range is checked on
    // the 64-bit value before the cast, since 4294967301 would narrow to 5 and seem to be in
    // range.
    const std::optional<int64_t> n = node.value_exact<int64_t>();
    if (!n) refuse(node.source(), wanted + ", found " + kindOf(node));
    if (*n < low || *n > high) refuse(node.source(), wanted + ", found " + std::to_string(*n));
    return int32_t(*n);
}

// Overwrites the settings that the table gives; a key left out keeps the value already in the
// layout.
void readGrid(const toml::node& node, Layout& layout) {
    const toml::table* grid = node.as_table();
    if (!grid) {
        refuse(node.source(),
               std::string("grid must be a table [grid] of cells and cell_size, found ") +
                   kindOf(node));
    }
    onlyKnownKeys(*grid, "[grid]", {"cells", "cell_size"}, "cells or cell_size");
    if (const toml::node* cells = grid->get("cells")) {
        const std::string range =
            "grid.cells must be a whole number from 1 to " + std::to_string(Layout::kMaxCells) +
            " (the largest grid planned and shown within about 1 GB of memory)";
        const std::optional<int64_t> n = cells->value_exact<int64_t>();
        if (!n) refuse(cells->source(), range + ", found " + kindOf(*cells));
        if (*n < 1 || *n > Layout::kMaxCells) {
            refuse(cells->source(), range + ", found " + std::to_string(*n));
        }
        layout.cells = int32_t(*n);
    }
    if (const toml::node* size = grid->get("cell_size")) {
        const double s = number(*size, "grid.cell_size", "a number");
        if (!(s > 0.0 && s <= Layout::kMaxCellSize)) {
            refuse(size->source(),
                   "grid.cell_size must be above 0 and at most " +
                       writtenNumber(Layout::kMaxCellSize) +
                       " (a wider cell takes the ball over 1000 passes to cross), found " +
                       writtenNumber(s));
        }
        layout.cellSize = s;
    }
}

// Like readGrid, leaves an option at its default when its key is absent. The options are checked
// one by one and not against each other, so their order here matters only for which of several
// faults is reported.
void readPlanning(const toml::node& node, Layout& layout) {
    const toml::table* planning = node.as_table();
    if (!planning) {
        refuse(node.source(),
               std::string("planning must be a table [planning] of clearance, neighbours, "
                           "inflation, inflation_cost, field and heuristic, found ") +
                   kindOf(node));
    }
    onlyKnownKeys(*planning, "[planning]",
                  {"clearance", "neighbours", "inflation", "inflation_cost", "field", "heuristic"},
                  "clearance, neighbours, inflation, inflation_cost, field or heuristic");
    PlanningOptions& options = layout.planning;
    if (const toml::node* clearance = planning->get("clearance")) {
        const std::string wanted =
            "planning.clearance must be true (the ball's radius), false or "
            "a number of world units from 0 to " +
            writtenNumber(Layout::kMaxCellSize);
        // The key takes two types, so the boolean is tried first and a number after it: true and
        // false each call their own setter, 0.5 is stored as given, and a string is neither and is
        // refused by its kind.
        if (const std::optional<bool> b = clearance->value_exact<bool>()) {
            if (*b) {
                options.clearByBallRadius();
            } else {
                options.noClearance();
            }
        } else if (!clearance->is_number()) {
            refuse(clearance->source(), wanted + ", found " + kindOf(*clearance));
        } else {
            const double c = number(*clearance, "planning.clearance", "a number");
            if (!(c >= 0.0 && c <= Layout::kMaxCellSize)) {
                refuse(clearance->source(), wanted + ", found " + writtenNumber(c));
            }
            options.clearance = c;
        }
    }
    if (const toml::node* neighbours = planning->get("neighbours")) {
        const std::string wanted = "planning.neighbours must be 4 or 8";
        const std::optional<int64_t> n = neighbours->value_exact<int64_t>();
        if (!n) refuse(neighbours->source(), wanted + ", found " + kindOf(*neighbours));
        if (*n != 4 && *n != 8) {
            refuse(neighbours->source(), wanted + ", found " + std::to_string(*n));
        }
        options.neighbours = int32_t(*n);
    }
    if (const toml::node* inflation = planning->get("inflation")) {
        const std::string range =
            "a number of world units from 0 to " + writtenNumber(Layout::kMaxCellSize);
        // number refuses a wrong kind with the same words for the range that the check below uses,
        // so both messages tell the user what is accepted.
        const double v = number(*inflation, "planning.inflation", range.c_str());
        if (!(v >= 0.0 && v <= Layout::kMaxCellSize)) {
            refuse(inflation->source(),
                   "planning.inflation must be " + range + ", found " + writtenNumber(v));
        }
        options.inflation = v;
    }
    if (const toml::node* cost = planning->get("inflation_cost")) {
        options.inflationCost =
            wholeNumber(*cost, "planning.inflation_cost", PlanningOptions::kMinInflationCost,
                        PlanningOptions::kMaxInflationCost, " (added to a cost of at most 255)");
    }
    if (const toml::node* field = planning->get("field")) {
        const std::string wanted = "planning.field must be \"steps\" or \"cost\"";
        const std::optional<std::string> name = field->value_exact<std::string>();
        if (!name) refuse(field->source(), wanted + ", found " + kindOf(*field));
        if (*name != "steps" && *name != "cost") {
            refuse(field->source(), wanted + ", found \"" + *name + '"');
        }
        // The check above left two possible names, so one comparison decides.
        options.costField = *name == "cost";
    }
    if (const toml::node* heuristic = planning->get("heuristic")) {
        const std::string wanted =
            "planning.heuristic must be \"manhattan\", \"octile\", \"euclidean\" or \"zero\"";
        const std::optional<std::string> name = heuristic->value_exact<std::string>();
        if (!name) refuse(heuristic->source(), wanted + ", found " + kindOf(*heuristic));
        const auto* const names = std::begin(kSearchHeuristicNames);
        // The search begins at the second name, so the first is refused like an unknown word. The
        // index is still counted from the start of the list: a match on the second name gives
        // SearchHeuristic(1), and the enum must keep the order of the names.
        const auto* const found = std::find(names + 1, std::end(kSearchHeuristicNames), *name);
        if (found == std::end(kSearchHeuristicNames)) {
            refuse(heuristic->source(), wanted + ", found \"" + *name + '"');
        }
        options.heuristic = SearchHeuristic(found - names);
    }
}

// The table of a [[wall]] or [[zone]] (`kind` "wall" or "zone"), refused when it is none.
const toml::table& boxTable(const toml::node& node, const std::string& kind) {
    // Needed although readRoot has checked for an array: wall = [1, 2] is an array too, but its
    // items are numbers. The reference returned points into the parsed tree and is good while that
    // exists.
    const toml::table* table = node.as_table();
    if (!table) {
        refuse(node.source(),
               "each " + kind + " must be a [[" + kind + "]] table, found " + kindOf(node));
    }
    return *table;
}

// A wall's or a zone's centre and size, which it must have.
void requireBox(const toml::table& table, const std::string& kind) {
    // A key that is not there has no position of its own, so the table's header is reported
    // instead.
    if (!table.get("centre")) {
        refuse(headerOf(table), "the " + kind + " has no centre; expected centre = [x, z]");
    }
    if (!table.get("size")) {
        refuse(headerOf(table), "the " + kind + " has no size; expected size = [along x, along z]");
    }
}

// A wall's or a zone's centre, size and turn: a box on the floor, as both are.
template <class Box>
void readBox(const toml::table& table, const std::string& kind, Box& box) {
    // Both keys are dereferenced without a check, so requireBox must have run on the table first.
    const toml::node& size = *table.get("size");
    pair(*table.get("centre"), kind + ".centre", "[x, z]", box.centre.x, box.centre.z);
    pair(size, kind + ".size", "[along x, along z]", box.lengthX, box.lengthZ);
    // One length of 0 is enough to refuse the box, and the error points at the list as a whole,
    // giving both lengths.
    if (!(box.lengthX > 0.0 && box.lengthZ > 0.0)) {
        refuse(size.source(), kind + ".size must be above 0 along x and z, found [" +
                                  writtenNumber(box.lengthX) + ", " + writtenNumber(box.lengthZ) +
                                  "]");
    }
    // The angle has no range: 450 or -90 is stored as written. Without the key the box keeps its
    // default turn.
    if (const toml::node* turn = table.get("turn")) {
        box.turnDegrees = number(*turn, kind + ".turn", "a number of degrees");
    }
}

// Unknown keys are looked for before missing ones, so a misspelt "center" is reported as itself
// and not as a wall without a centre. Values come last, when both required keys are known to
// exist.
LayoutWall readWall(const toml::node& node) {
    const toml::table& table = boxTable(node, "wall");
    onlyKnownKeys(table, "[[wall]]", {"centre", "size", "turn"}, "centre, size or turn");
    requireBox(table, "wall");
    LayoutWall wall;
    readBox(table, "wall", wall);
    return wall;
}

LayoutZone readZone(const toml::node& node) {
    const toml::table& table = boxTable(node, "zone");
    onlyKnownKeys(table, "[[zone]]", {"centre", "size", "turn", "cost"},
                  "centre, size, turn or cost");
    requireBox(table, "zone");
    // Looked up before the box is read, so a zone without a cost is refused for that even if its
    // centre is malformed too.
    const toml::node* cost = table.get("cost");
    if (!cost) {
        refuse(headerOf(table),
               "the zone has no cost; expected cost = a whole number from 1 to 255");
    }
    LayoutZone zone;
    readBox(table, "zone", zone);
    zone.cost = wholeNumber(*cost, "zone.cost", LayoutZone::kMinCost, LayoutZone::kMaxCost);
    return zone;
}

Layout readRoot(const toml::table& root) {
    onlyKnownKeys(root, "the layout", {"start", "goal", "grid", "planning", "wall", "zone"},
                  "start, goal, [grid], [planning], [[wall]] or [[zone]]");
    // Its defaults stand for a [grid] or [planning] table that the file leaves out.
    Layout layout;
    // The grid first: it sets the floor that start and goal must lie on.
    if (const toml::node* grid = root.get("grid")) readGrid(*grid, layout);
    if (const toml::node* planning = root.get("planning")) readPlanning(*planning, layout);
    layout.start = floorPoint(root, "start", layout);
    layout.goal = floorPoint(root, "goal", layout);
    if (const toml::node* walls = root.get("wall")) {
        // A file without walls is accepted and gives an empty list. A single [wall] in place of
        // [[wall]] is a table and no array, so it is refused here. The walls keep the order of the
        // file.
        const toml::array* list = walls->as_array();
        if (!list) {
            refuse(walls->source(),
                   std::string("wall must be [[wall]] tables, found ") + kindOf(*walls));
        }
        for (const toml::node& wall : *list) layout.walls.push_back(readWall(wall));
    }
    if (const toml::node* zones = root.get("zone")) {
        const toml::array* list = zones->as_array();
        if (!list) {
            refuse(zones->source(),
                   std::string("zone must be [[zone]] tables, found ") + kindOf(*zones));
        }
        for (const toml::node& zone : *list) layout.zones.push_back(readZone(zone));
    }
    return layout;
}

// Where the array or inline table holding position `at` of the text began, if that was on an
// earlier line and it is still open at `at`: a value cut off mid-file is reported by the parser
// where it gave up, often at the next table's line, and its start is the place to look.
std::optional<toml::source_position> openValueBefore(std::string_view text,
                                                     toml::source_position at) {
    enum class In { kToml, kComment, kBasic, kLiteral, kMultiBasic, kMultiLiteral } in = In::kToml;
    std::vector<toml::source_position> open;  // the brackets of values still open
    bool value = false;                       // after a key's '=': a '[' is then no table's header
    toml::source_position here{1, 1};
    for (size_t k = 0; k < text.size(); ++k) {
        // The scan ends where the parser gave up, so a bracket closed further on still counts as
        // open.
        if (here.line > at.line || (here.line == at.line && here.column >= at.column)) break;
        const char c = text[k];
        const auto ahead = [&](std::string_view s) { return text.substr(k, s.size()) == s; };
        size_t skip = 0;  // characters taken with this one
        switch (in) {
            case In::kToml:
                if (c == '#') {
                    in = In::kComment;
                } else if (ahead("\"\"\"") || ahead("'''")) {
                    in = c == '"' ? In::kMultiBasic : In::kMultiLiteral, skip = 2;
                } else if (c == '"' || c == '\'') {
                    in = c == '"' ? In::kBasic : In::kLiteral;
                } else if (c == '=') {
                    // In "[grid]" no '=' has come before the '[', so it is not pushed, and its ']'
                    // finds the stack empty and is passed over.
                    value = true;
                } else if ((c == '[' || c == '{') && (value || !open.empty())) {
                    open.push_back(here);
                } else if ((c == ']' || c == '}') && !open.empty()) {
                    open.pop_back();
                }
                break;
            case In::kComment:
                break;
            case In::kBasic:
            case In::kLiteral:
                // In a basic string a backslash takes the next character with it, so \" does not
                // end the string. Literal strings have no escapes, and a backslash there is plain
                // text.
                if (c == '\\' && in == In::kBasic) {
                    skip = 1;
                } else if (c == (in == In::kBasic ? '"' : '\'')) {
                    in = In::kToml;
                }
                break;
            case In::kMultiBasic:
            case In::kMultiLiteral:
                if (c == '\\' && in == In::kMultiBasic) {
                    skip = 1;
                } else if (ahead(in == In::kMultiBasic ? "\"\"\"" : "'''")) {
                    in = In::kToml, skip = 2;
                }
                break;
        }
        // Takes the current character and the skipped ones a byte at a time, so that a newline
        // among them, as after a backslash in a multi-line string, still moves the position to the
        // next line.
        for (size_t taken = 0; taken <= skip && k < text.size(); ++taken, ++k) {
            if (text[k] == '\n') {
                ++here.line, here.column = 1;
                // Comments and single-line strings cannot go past their line, so a forgotten quote
                // does not hide the brackets of the lines after it. Multi-line strings go on.
                if (in == In::kComment || in == In::kBasic || in == In::kLiteral) in = In::kToml;
                // A value ends with its line unless a bracket holds it open; a '[' on the next
                // line may be a table's header again.
                if (open.empty()) value = false;
            } else if ((static_cast<unsigned char>(text[k]) & 0xc0) != 0x80) {
                ++here.column;  // columns count characters, not the bytes of UTF-8
            }
        }
        // k already stands on the next character to look at, and the outer loop's own step would
        // pass over it.
        --k;
    }
    // The outermost open bracket is the one given, as the start of the whole value. If it is on
    // the error's own line, the parser's position is near enough and nothing is added.
    if (open.empty() || open.front().line >= at.line) return std::nullopt;
    return open.front();
}

}  // namespace

std::string LayoutError::text() const {
    std::string out =
        file + ':' + std::to_string(line) + ':' + std::to_string(column) + ": " + message;
    for (char& c : out) {
        // A quoted key or a path may hold a newline or an escape character, which would break up
        // the one-line message. The cast matters where char is signed: the bytes of UTF-8 letters
        // would be negative there and be replaced too.
        if ((unsigned char)c < 0x20 || c == 0x7f) c = '?';
    }
    return out;
}

bool parseLayout(std::string_view text, const std::string& path, Layout& layout,
                 LayoutError& error) {
    try {
        // The path serves to label positions and messages; the text is what gets parsed, and no
        // file is opened here.
        const toml::table root = toml::parse(text, path);
        layout = readRoot(root);
        return true;
    } catch (const toml::parse_error& e) {
        std::string why(e.description());
        if (const auto begun = openValueBefore(text, e.source().begin)) {
            why += "; the value begun at line " + std::to_string(begun->line) + ", column " +
                   std::to_string(begun->column) + " is not closed";
        }
        error = {path, e.source().begin.line, e.source().begin.column,
                 "not TOML (" + why + "); expected a layout written in TOML"};
    } catch (const Refusal& r) {
        error = {path, r.where.line, r.where.column, r.message};
    }
    // A fault without a position is put at the top of the file, as lines and columns count from 1.
    if (error.line == 0) error.line = 1, error.column = 1;
    return false;
}

bool readLayout(const std::string& path, Layout& layout, LayoutError& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = {path, 1, 1,
                 std::string("cannot open the layout (") + std::strerror(errno) +
                     "); expected a readable TOML file"};
        return false;
    }
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    // fread returns 0 at the end of the file and on an error alike, so this tells a complete text
    // from one cut short.
    const bool failed = std::ferror(file);
    // Taken before fclose, which may set errno itself.
    const int why = errno;
    std::fclose(file);
    if (failed) {
        error = {path, 1, 1,
                 std::string("cannot read the layout (") + std::strerror(why) +
                     "); expected a readable TOML file"};
        return false;
    }
    // An empty file gets this far as well: it is valid TOML, and readRoot refuses it for having no
    // start.
    return parseLayout(text, path, layout, error);
}
