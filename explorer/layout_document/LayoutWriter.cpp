/*
 * Builds the layout's text in one pass over a stream. The comment block kept from the earlier text
 * goes first, then the start and goal, then tables for settings that differ from a
 * default-constructed Layout. Walls and zones follow in the order the layout holds them, each
 * under a heading of its own.
 */
#include "explorer/layout_document/LayoutWriter.h"

#include <sstream>

#include "explorer/layout_document/WrittenNumber.h"

namespace {

std::string pair(double a, double b) {
    return "[" + writtenNumber(a) + ", " + writtenNumber(b) + "]";
}

// The comment block the text starts with, blank lines between comments included, up to the
// first line that is neither.
std::string_view headerComment(std::string_view text) {
    // Only a comment line moves end, so blank lines after the last comment are left out: "# a",
    // blank, "# b", blank, "start = ..." gives the text through "# b". Without a leading comment
    // the result is empty.
    size_t end = 0, pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        const std::string_view line = text.substr(pos, eol - pos);
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string_view::npos && line[first] != '#') break;
        if (first != std::string_view::npos) end = eol;  // the last comment line so far
        pos = eol + 1;
    }
    return text.substr(0, end);
}

}  // namespace

std::string layoutToml(const Layout& layout, std::string_view previous) {
    std::ostringstream out;
    const std::string_view header = headerComment(previous);
    // headerComment leaves out the blank line below the block, so adding one here does not pile up
    // blank lines over repeated saves.
    if (!header.empty()) out << header << "\n\n";
    // These are root keys and must come before any table heading: below [grid], TOML would take
    // them as keys of that table.
    out << "start = " << pair(layout.start.x, layout.start.z) << '\n';
    out << "goal = " << pair(layout.goal.x, layout.goal.z) << '\n';

    const Layout defaults;
    if (layout.cells != defaults.cells || layout.cellSize != defaults.cellSize) {
        out << "\n[grid]\ncells = " << layout.cells
            << "\ncell_size = " << writtenNumber(layout.cellSize) << '\n';
    }
    const PlanningOptions& p = layout.planning;
    if (!(p == defaults.planning)) {
        out << "\n[planning]\n";
        // The flag wins over the number: when it is set, p.clearance is not written.
        if (p.clearanceIsBallRadius) {
            out << "clearance = true\n";
        } else if (p.clearance != 0.0) {
            out << "clearance = " << writtenNumber(p.clearance) << '\n';
        }
        if (p.neighbours != defaults.planning.neighbours) {
            out << "neighbours = " << p.neighbours << '\n';
        }
        if (p.inflation != defaults.planning.inflation) {
            out << "inflation = " << writtenNumber(p.inflation) << '\n';
        }
        if (p.inflationCost != defaults.planning.inflationCost) {
            out << "inflation_cost = " << p.inflationCost << '\n';
        }
        if (p.costField) out << "field = \"cost\"\n";
        if (p.heuristic != SearchHeuristic::automatic) {
            // The enum's value is the index, so the names must stay in the enum's order.
            out << "heuristic = \"" << kSearchHeuristicNames[size_t(p.heuristic)] << "\"\n";
        }
    }
    for (const LayoutWall& wall : layout.walls) {
        out << "\n[[wall]]\ncentre = " << pair(wall.centre.x, wall.centre.z)
            << "\nsize = " << pair(wall.lengthX, wall.lengthZ) << '\n';
        if (wall.turnDegrees != 0.0) out << "turn = " << writtenNumber(wall.turnDegrees) << '\n';
    }
    for (const LayoutZone& zone : layout.zones) {
        out << "\n[[zone]]\ncentre = " << pair(zone.centre.x, zone.centre.z)
            << "\nsize = " << pair(zone.lengthX, zone.lengthZ) << '\n';
        if (zone.turnDegrees != 0.0) out << "turn = " << writtenNumber(zone.turnDegrees) << '\n';
        out << "cost = " << zone.cost << '\n';
    }
    return out.str();
}
