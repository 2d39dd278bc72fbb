#pragma once

#include <ostream>

#include "planning/GridGeometry.h"
#include "kit/fk_Vector.h"
#include "explorer/trajectory/TrajectoryRecorder.h"

// The lines layout_explorer prints about a layout's runs, shared by the headless run and the
// live view so that both say the same.

// The centre of the cell holding p: the planning stage takes each ball as standing there, as
// the demo's balls do.
fk_Vector centreOfCellAt(const GridGeometry& geometry, const fk_Vector& p);

// What the planning means for the runs, said plainly where it is not the usual case, and how
// a run ends.
void reportPlan(std::ostream& out, const PlannedLayout& t);

// One line: how the mode's run ended, where, and after how many passes. The modes' names line
// up in a column.
void reportRun(std::ostream& out, const RecordedRun& run, const fk_Vector& goal);
