#pragma once

#include <ostream>

#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Vector.h"
#include "planning/GridGeometry.h"

// The lines layout_explorer prints about a layout's runs, shared by the headless run and the
// live view so that both say the same.

// What the planning means for the runs, said plainly where it is not the usual case, and how
// a run ends.
void reportPlan(std::ostream& out, const PlannedLayout& t);

// One line: how the mode's run ended, where, and after how many passes. The modes' names line
// up in a column.
void reportRun(std::ostream& out, const RecordedRun& run, const fk_Vector& goal,
               MotionModeList modes = {});
