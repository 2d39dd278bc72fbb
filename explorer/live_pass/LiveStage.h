#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "explorer/layout_document/LayoutEditor.h"
#include "explorer/live_pass/BackgroundSearch.h"
#include "explorer/live_pass/ExplorerDisplay.h"
#include "explorer/live_pass/FieldImage.h"
#include "explorer/live_pass/Race.h"
#include "explorer/live_pass/StageViewer.h"
#include "explorer/trajectory/TrajectoryRecorder.h"
#include "kit/fk_Line.h"
#include "kit/fk_Model.h"
#include "kit/fk_TexturePlane.h"
#include "motion/FrameUpdate.h"
#include "planning/FarthestDistance.h"
#include "planning/GridPlanner.h"
#include "planning/Layout.h"
#include "planning/search/SearchMethod.h"
#include "world/DemoScene.h"

// One layout in the live view: the demo's scene built on it as the program builds its own, its
// plan, the field on the floor, the zones' edges, the race, the selected wall's or zone's
// outline and the demo's pass on it. A changed file or an edit makes a new stage; the window stays.
class LiveStage {
  public:
    // Where a stage's plan is printed, as the headless run prints it; a stage made while
    // something is dragged prints nothing and records no runs.
    struct Report {
        std::ostream* text = nullptr;
        FILE* formatted = nullptr;
    };

    // What one search method found on the stage's plan, for the view's panel.
    struct SearchSummary {
        const SearchMethod* method;
        const char* ranAs;  // another method's name where this one cannot serve the grid
        bool found;
        double length;  // world units
        size_t expanded;
        double milliseconds;
        std::vector<FloorPoint> corners;
    };

    // Every search method's path on the floor at once, where `method` names one of them.
    static constexpr int32_t kAllMethods = int32_t(kSearchMethodCount);

    // Builds, plans and shows the layout on `display`, with the path of search method `method`
    // (an index of kSearchMethods) drawn on the floor and followed, or with kAllMethods every
    // method's path drawn and theta's followed.
    LiveStage(const Layout& layout, ExplorerDisplay& display, const FieldLayers& layers,
              int32_t method, Report report);
    LiveStage(const Layout& layout, ExplorerDisplay& display, const FieldLayers& layers,
              int32_t method, std::ostream& text, FILE* formatted)
        : LiveStage(layout, display, layers, method, Report{&text, formatted}) {}
    LiveStage(const LiveStage&) = delete;
    LiveStage& operator=(const LiveStage&) = delete;

    // Takes in an edit that only moved or turned walls or changed zones, as a drag makes, without
    // building the stage again: the walls are placed anew, the plan is repaired around them,
    // only the changed part of the field's image is painted and uploaded, and the motions start
    // again. The followed search runs again when its last run was small enough for a pass;
    // else every method runs on a thread of its own, and the paths shown stay those of an
    // earlier layout until takeSearches() shows the run's; on grids too large for that, no
    // path is shown until the stage made at the drag's end. False (nothing changed) for any
    // other edit, which needs a new stage.
    bool move(const Layout& next);
    // Whether the paths and searches shown are of a layout before the one shown (their runs
    // are too large for a pass and run beside it), or none are shown until the drag ends.
    bool searchesWait() const { return searchesWait_; }
    // Whether the searches of a drag run beside its passes, rather than waiting for its end.
    bool searchesBeside() const { return layout_.cells <= kMostCellsBeside; }
    // Shows the searches run beside the passes once they are done, without waiting, and then
    // starts them on the layout shown if it has changed since: true when new ones are shown.
    bool takeSearches();
    // Waits until the searches shown are those of the layout shown: for tests, which must
    // not sleep.
    void waitForSearches();
    // How often the searched paths were shown anew since the stage was made: in a pass of the
    // drag or from a run beside the passes.
    uint64_t pathUpdates() const { return pathUpdates_; }

    // The demo's pass (light, mouse camera, Enter's ball), then the race's.
    void pass(std::ostream& report);
    void startRace() { race_.start(); }
    // The field's layers, showing the wavefront's rings up to `reached` only.
    // The field's layers, showing the wavefront's rings up to `reached` and the expanded cells
    // up to rank `taken` only.
    void showLayers(const FieldLayers& layers, int32_t reached = kWholeWave,
                    int32_t taken = kWholeWave);
    // Outlines the selected wall or zone of the layout.
    void select(LayoutEditor::Selection selection);

    // Takes over the view of the stage shown before, so that a re-read file or an edit does not
    // move it: the light, the camera (only if the floor has kept its size) and the point it
    // turns about. With `restartMotions` (an edit), Enter's ball goes on in its mode from the
    // start and a race that was run starts again; else (a file read again) all is at rest.
    //
    // The stage before hands its view over in a View, so that it can go before this one is
    // made: two stages of a 4096² grid would not fit in memory together.
    struct View {
        fk_MatrixAdmin light, camera;
        fk_Vector lookAt;  // where the camera turns about
        double halfFloor;
        FrameUpdate::Handover motion;
        bool raced;  // a race was run
    };
    View view() const;
    void takeView(const View& before, bool restartMotions = false);

    const Layout& layout() const { return layout_; }
    const fk_Model& camera() const { return demo_.camera; }
    const fk_Scene& scene() const { return demo_.scene; }
    // Every how many cells the guide draws a line, for the camera's distance.
    int32_t guideStep() const { return demo_.viewer.shownStep; }
    const PlannedLayout& plan() const { return plan_; }
    const Race& race() const { return race_; }
    MotionMode mode() const { return update_.mode(); }
    const fk_Model& ball() const { return demo_.world.startBall; }
    // The centres of the balls shown: the start ball, the goal ball and the race's.
    void ballCentres(std::vector<fk_Vector>& centres) const;
    const fk_TexturePlane& field() const { return fieldShape_; }
    LayoutEditor::Selection selected() const { return selected_; }
    const fk_Line& outline() const { return outlineShape_; }
    const fk_Line& zoneOutlines() const { return zoneLines_; }
    // The path drawn for search method k: no segments when it is not shown or found none.
    const fk_Line& pathLine(size_t k) const { return pathLines_[k]; }
    // Where the followed search took each cell (i·n + j), -1 never: the expanded layer's order;
    // empty until that layer is first shown.
    const std::vector<int32_t>& expansionRank() const { return rank_; }
    // How many cells the followed search took, a cell taken twice counted twice.
    int32_t expansionLength() const { return int32_t(plan_.followedExpansion.size()); }
    // What the field's colours are scaled by: while a drag goes on, the shading's scale of the
    // stage's first picture.
    const FieldExtent& fieldScale() const { return shownExtent_; }
    // The largest distance of the plan's field.
    int32_t farthest() const { return farthest_.value(); }
    // Every method searched on the plan, in the table's order; searched at the first call.
    const std::vector<SearchSummary>& searches() const;

  private:
    // Fits the depth range and the guide's spacing to where the camera is.
    void fitView();
    // Where the followed search took each cell, for the expanded layer.
    void showSearchRanks();
    // The searched paths drawn on the floor.
    void showSearch();
    // The field's image made whole (no cells given), or only the cells of `cells` painted again
    // on the shading's scale of the picture before.
    void paintField(std::optional<CellRect> cells = std::nullopt);
    void showZones();
    // Whether the searches' last runs expanded too many cells for a pass of a drag.
    bool searchesTooLarge() const;
    // Starts the searches beside the passes on the layout shown.
    void startSearches();
    // What the searches run beside the passes found: their paths, the followed one and its
    // expanded cells.
    void showFound(BackgroundSearch::Results results);

    // The most cells the searches may expand together in a pass while a drag goes on: a few
    // milliseconds of Theta*, a millisecond of the others.
    static constexpr size_t kDragSearchCells = 10000;
    // The largest grid side whose searches run beside a drag's passes: a run's copy of the
    // costs and its buffers take some 26 bytes a cell, which at 4096² would take the view past
    // 1 GB, and there a run lasts seconds.
    static constexpr int32_t kMostCellsBeside = 2048;

    Layout layout_;  // the stage's own: the layout shown may be edited or read again
    const int32_t method_;
    GridPlanner planner_;  // keeps what a repair needs of the last plan
    DemoScene<StageViewer> demo_;
    PlannedLayout plan_;
    fk_TexturePlane fieldShape_;
    fk_Model field_;
    Race race_;
    FrameUpdate update_;
    fk_Line outlineShape_;
    fk_Model outline_;
    LayoutEditor::Selection selected_;
    fk_Line zoneLines_;  // every zone's edge, while the zones are shown
    fk_Model zoneOutlines_;
    std::vector<int32_t> rank_;  // where the followed search took each cell, -1 never; empty
                                 // until the expanded layer is shown
    int32_t lastRank_ = 0;       // the largest of rank_
    FarthestDistance farthest_;
    mutable std::vector<SearchSummary> searches_;
    bool searchesWait_ = false;
    size_t lastSearchExpanded_ = 0;  // cells the followed search expanded
    // The searches beside the passes, once they are too large for one; the layouts the drag
    // has shown, counted, and the count whose searches are shown.
    std::unique_ptr<BackgroundSearch> background_;
    uint64_t generation_ = 0, shownGeneration_ = 0;
    uint64_t pathUpdates_ = 0;
    // What the field's image shows: its layers, scale and replays, so that a repair paints
    // only changed cells while these stay.
    FieldLayers shownLayers_;
    FieldExtent shownExtent_;
    int32_t shownReached_ = kWholeWave, shownTaken_ = kWholeWave;
    std::array<fk_Line, kSearchMethodCount> pathLines_;
    std::array<fk_Model, kSearchMethodCount> paths_;
};
