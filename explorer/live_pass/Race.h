#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "explorer/trajectory/ModeRun.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Line.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Sphere.h"
#include "planning/ColliderSpan.h"

// Every moving mode's ball leaving the start together, one pass each per frame, each in its
// mode's colour and drawing its trace on the floor. Each stops where the headless run stops it
// and its end is reported in the headless run's words.
class Race {
  public:
    // `plan` (the distances, the start and the goal) and the walls must outlive the race.
    // One ball for each moving mode of `modes`.
    Race(const PlannedLayout& plan, ColliderSpan walls, fk_Sphere& ballShape,
         MotionModeList modes = {});

    // The balls and traces join the scene, hidden until a race starts.
    void enterInto(fk_Scene& scene);
    // Every ball back at the start, its trace cleared, running.
    void start();
    // The plan was repaired in place (its map, its path): the balls take it up, and a race
    // that was run starts again.
    void replanned();
    // One pass of every running ball; the line of each that ends goes to `report`.
    void pass(std::ostream& report);

    bool running() const;
    // Appends the centres of the balls shown (those of a race started).
    void addBallCentres(std::vector<fk_Vector>& centres) const;
    // The lanes' runs so far, in the mode table's order; empty before the first start.
    std::vector<const RecordedRun*> runs() const;

    static constexpr double kTraceHeight = 0.05;  // just above the grid lines
    static constexpr double kTraceWidth = 3.0;    // pixels
    // The race's balls are drawn this much larger than the start ball: one that ends on the
    // start (a seek stuck at once) then shows whole rather than mingled with it.
    static constexpr double kBallScale = 1.05;

  private:
    struct Lane {
        const MotionModeRow* row;
        fk_Line traceShape;
        fk_Model trace;
        fk_Model ball;
        std::optional<ModeRun> run;
    };

    const PlannedLayout& plan_;
    const MotionModeList modes_;
    MotionSurroundings around_;
    const CellIndex goalCell_;
    fk_Sphere& ballShape_;
    std::vector<std::unique_ptr<Lane>> lanes_;  // the models' addresses stay put
};
