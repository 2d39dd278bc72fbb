#pragma once

#include <string>
#include <vector>

#include "planning/GridGeometry.h"

// The cells a circling run goes round, as the report and the plot write them after
// "circling": "in cell (3, 4)", "between cells (3, 4) and (4, 4)", "between cells (3, 4),
// (4, 4) and (4, 5)".
inline std::string circledCellsText(const std::vector<CellIndex>& cells) {
    auto name = [](CellIndex c) {
        return "(" + std::to_string(c.i) + ", " + std::to_string(c.j) + ")";
    };
    if (cells.size() == 1) return "in cell " + name(cells[0]);
    std::string text = "between cells";
    for (size_t k = 0; k < cells.size(); ++k) {
        text += k == 0 ? " " : k + 1 == cells.size() ? " and " : ", ";
        text += name(cells[k]);
    }
    return text;
}
