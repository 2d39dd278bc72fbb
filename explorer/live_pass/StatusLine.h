#pragma once

#include <optional>
#include <string>

#include "explorer/live_pass/FieldImage.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"

// The line along the bottom of the live view: the cell under the pointer, (i, j), its centre
// on the floor and what the plan says of it (its distance, or cost on a least-cost field, in
// the printed unit; "blocked", "clearance" or "unreached"); then the grid's size and the field's
// layers shown. Without a point on the grid the line starts at the grid's size.
std::string statusLine(const ConstGridView& grid, std::optional<FloorPoint> pointer, int32_t unit,
                       const FieldLayers& layers);
