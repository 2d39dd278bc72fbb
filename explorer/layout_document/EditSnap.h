#pragma once

#include <cstdint>

// Where the editor rounds what the user places, so that positions line up with the grid and a
// saved file stays readable: positions and lengths to a quarter of a cell, or to 0.1 units
// where a quarter of a cell is too coarse (over kMostQuarter units) or no short decimal, and
// turns to whole kTurnStepDegrees. A snapped number is the double nearest its short decimal,
// so that it is written back short (1.25, not 1.2500000000000002).
class EditSnap {
  public:
    static constexpr double kTurnStepDegrees = 15.0;
    static constexpr double kFineStep = 0.1;
    static constexpr double kMostQuarter = 2.0;

    // The snap of a grid of cells `cellSize` wide.
    explicit EditSnap(double cellSize);

    double step() const { return step_; }
    double position(double v) const;
    double degrees(double d) const;

  private:
    double step_;
    int32_t decimals_;  // the step's decimal places
};
