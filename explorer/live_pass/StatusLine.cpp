/*
 * Builds the line in two parts: the pointed cell's, present only when the pointer falls on a grid
 * that has cells, then the grid's size and the shown layers, which are always there. The grid is
 * only read.
 */
#include "explorer/live_pass/StatusLine.h"

#include <cstdio>

#include "explorer/layout_document/WrittenNumber.h"
#include "planning/DistanceMap.h"

std::string statusLine(const ConstGridView& grid, std::optional<FloorPoint> pointer, int32_t unit,
                       const FieldLayers& layers) {
    const GridGeometry& g = grid.geometry();
    std::string line;
    if (pointer && grid.cells() != nullptr) {
        const CellIndex c = g.cellAt({pointer->x, 0.0, pointer->z});
        // A pointer beside the grid gives a cell outside it, which must be ruled out before at()
        // reads it.
        if (g.contains(c.i, c.j)) {
            const GridCell& cell = grid.at(c.i, c.j);
            const fk_Vector centre = g.cellCenter(c.i, c.j);
            line = "cell (" + std::to_string(c.i) + ", " + std::to_string(c.j) + ") at (" +
                   writtenNumber(centre.x) + ", " + writtenNumber(centre.z) + "): ";
            // Clearance is tested before blocked, so a cell with both flags reads "clearance"; a
            // negative distance marks a cell not reached.
            if (cell.inClearance) {
                line += "clearance";
            } else if (cell.blocked) {
                line += "blocked";
            } else if (cell.distance < 0) {
                line += "unreached";
            } else {
                line += (unit > 1 ? "cost " : "distance ") +
                        std::to_string(printedDistance(cell.distance, unit));
            }
            line += " | ";
        }
    }
    line += std::to_string(g.cellsPerSide) + " x " + std::to_string(g.cellsPerSide) + " cells of " +
            writtenNumber(g.cellSize) + " | shown:";
    bool any = false;
    for (const FieldLayerRow& layer : fieldLayers()) {
        // Each row's `shown` is a pointer to the member of `layers` that switches it.
        if (!(layers.*layer.shown)) continue;
        line += std::string(" ") + layer.name;
        any = true;
    }
    if (!any) line += " none";
    return line;
}
