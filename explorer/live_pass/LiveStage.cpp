#include "explorer/live_pass/LiveStage.h"

#include <algorithm>
#include <cmath>

#include "explorer/plan_report/LayoutPlan.h"
#include "explorer/trajectory/ZoneShade.h"
#include "kit/fk_MatrixAdmin.h"
#include "planning/FloorBox.h"
#include "planning/LayoutChange.h"

namespace {

// On the floor's top face (at -0.01), under the guide's lines (at 0): the field is that face,
// lit as the floor is, so that the picture is filled once there.
constexpr double kFieldHeight = -0.01;
// The selected wall's outline: just above its top face, pale and thick, so it reads on the red
// from any side without taking a wall's or a ball's colour.
constexpr double kOutlineHeight = World::kWallHeight / 2.0 + 0.05;
constexpr double kOutlineWidth = 3.0;
// The zones lie on the floor: their edges just over the field, and a selected zone's outline
// over those.
constexpr double kZoneEdgeHeight = 0.01;
constexpr double kZoneOutlineHeight = 0.02;
constexpr double kZoneEdgeWidth = 2.0;
// The searched paths: over the zones' edges, under a selected zone's outline.
constexpr double kPathHeight = 0.015;
constexpr double kPathWidth = 2.0;

// The corners of a box of the floor, at height y, going round.
std::array<fk_Vector, 4> raised(const std::array<FloorPoint, 4>& corners, double y) {
    std::array<fk_Vector, 4> out;
    for (size_t k = 0; k < corners.size(); ++k) out[k] = fk_Vector(corners[k].x, y, corners[k].z);
    return out;
}

void pushLoop(fk_Line& line, const std::array<fk_Vector, 4>& corners) {
    for (size_t k = 0; k < corners.size(); ++k) {
        line.pushLine(corners[k], corners[(k + 1) % corners.size()]);
    }
}

// The demo's steps from its set-up to its planning stage: materials, light, world.
World& built(DemoScene<StageViewer>& demo) {
    demo.build();
    return demo.world;
}

// The method whose path the follow mode follows: the one shown, or theta with all shown.
const SearchMethod& followed(int32_t method) {
    return method >= 0 && method < LiveStage::kAllMethods ? kSearchMethods[method]
                                                          : followedByDefault();
}

PlannedLayout planned(World& world, const LiveStage::Report& report, int32_t method,
                      GridPlanner& planner) {
    if (report.text == nullptr) return planQuietly(world, followed(method), &planner);
    return planAndReport(world, *report.text, report.formatted, followed(method), &planner);
}

// Whether a wall differs from another by its place alone: a wall of another size needs
// another shape.
bool sameSize(const LayoutWall& a, const LayoutWall& b) {
    return a.lengthX == b.lengthX && a.lengthZ == b.lengthZ;
}

}  // namespace

LiveStage::LiveStage(const Layout& layout, ExplorerDisplay& display, const FieldLayers& layers,
                     int32_t method, Report report)
    : layout_(layout),
      method_(method),
      demo_(layout_, display),
      plan_(planned(built(demo_), report, method, planner_)),
      race_(plan_, demo_.world.wallColliders(), demo_.world.ballShape),
      update_(demo_.light, demo_.viewer.trackball, demo_.world, plan_.map.view(), display.input()) {
    demo_.hookUp();
    fitView();
    lastSearchExpanded_ = plan_.followedExpansion.size();
    farthest_.reset(plan_.map.view());
    // The floor's top face, under the guide's lines, then the races' traces and balls.
    const double side = 2.0 * layout.halfFloor();
    fieldShape_.setSize(side, side);
    fieldShape_.setLitSurface(true);
    demo_.world.floorShape.setTopOpen(true);
    field_.setShape(&fieldShape_);
    field_.setMaterial(demo_.world.floor.getMaterial());
    field_.glMoveTo(0.0, kFieldHeight, 0.0);
    showLayers(layers);
    demo_.scene.entryModel(&field_);
    demo_.viewer.guide.addToScene(&demo_.scene, GUIDE_GRID_XZ);  // moved after the field
    zoneOutlines_.setShape(&zoneLines_);
    const uint32_t edge = ZoneShade::kDeep;
    zoneOutlines_.setLineColor(float(edge >> 16) / 255.0f, float((edge >> 8) & 0xff) / 255.0f,
                               float(edge & 0xff) / 255.0f);
    zoneOutlines_.setWidth(kZoneEdgeWidth);
    demo_.scene.entryModel(&zoneOutlines_);
    // The searched paths over the field and the zones' edges, under the races' traces.
    for (size_t k = 0; k < kSearchMethodCount; ++k) {
        const SearchMethod& row = kSearchMethods[k];
        paths_[k].setShape(&pathLines_[k]);
        paths_[k].setLineColor(float(row.colour >> 16) / 255.0f,
                               float((row.colour >> 8) & 0xff) / 255.0f,
                               float(row.colour & 0xff) / 255.0f);
        paths_[k].setWidth(kPathWidth);
        demo_.scene.entryModel(&paths_[k]);
    }
    showSearch();
    // Searches too large for a pass will run beside the drag's passes: what they read is
    // copied now, while the stage is made, rather than in the drag's first pass (some 80 ms at
    // 4096²).
    if (searchesTooLarge() && searchesBeside()) {
        background_ = std::make_unique<BackgroundSearch>();
        background_->copy(plan_.map.view());
    }
    race_.enterInto(demo_.scene);
    outline_.setShape(&outlineShape_);
    outline_.setLineColor(0.96f, 0.96f, 0.88f);
    outline_.setWidth(kOutlineWidth);
    demo_.scene.entryModel(&outline_);
}

void LiveStage::showSearchRanks() {
    const size_t n = size_t(plan_.map.view().size());
    rank_.assign(n * n, -1);
    for (size_t k = plan_.followedExpansion.size(); k-- > 0;) {
        rank_[size_t(plan_.followedExpansion[k])] = int32_t(k);  // the first time it was taken
    }
    lastRank_ = 0;
    for (const int32_t cell : plan_.followedExpansion) {
        lastRank_ = std::max(lastRank_, rank_[size_t(cell)]);
    }
}

void LiveStage::showSearch() {
    for (size_t k = 0; k < kSearchMethodCount; ++k) {
        pathLines_[k].allClear();
        if (method_ != int32_t(k) && method_ != kAllMethods) continue;
        if (method_ != int32_t(k) && searches().size() <= k) continue;  // none run yet
        const std::vector<FloorPoint>& corners =
            method_ == int32_t(k) ? plan_.followed : searches()[k].corners;
        for (size_t c = 1; c < corners.size(); ++c) {
            pathLines_[k].pushLine({corners[c - 1].x, kPathHeight, corners[c - 1].z},
                                   {corners[c].x, kPathHeight, corners[c].z});
        }
    }
}

bool LiveStage::move(const Layout& next) {
    if (next.walls.size() != layout_.walls.size()) return false;
    std::vector<size_t> moved;
    for (size_t k = 0; k < next.walls.size(); ++k) {
        if (next.walls[k] == layout_.walls[k]) continue;
        if (!sameSize(next.walls[k], layout_.walls[k])) return false;
        moved.push_back(k);
    }
    const LayoutChange change = changeBetween(layout_, next);
    if (change.whole) return false;
    const bool zonesChanged = !(next.zones == layout_.zones);
    layout_ = next;  // the world refers to it
    World& world = demo_.world;
    for (const size_t k : moved) {
        world.placeWall(k);
        plan_.walls[k] =
            floorPrint(world.walls[k], layout_.walls[k].lengthX, layout_.walls[k].lengthZ);
    }
    plan_.zones = layout_.zones;
    plan_.runs.clear();  // recorded on the plan before; the stage made at the drag's end records
    const GridGeometry geometry = plan_.map.view().geometry();
    planner_.replan(plan_.map.view(), world.wallColliders(), geometry.centreOfCellAt(plan_.start),
                    geometry.centreOfCellAt(plan_.goal), plan_.planning, plan_.zones, change.areas);
    plan_.saturated = planner_.saturated();
    farthest_.update(plan_.map.view(), planner_.lastChange());

    // The searches again in the pass, or, once their runs are too large for one, beside the
    // passes on a copy of the plan, or on the largest grids none until the drag ends: the
    // field is what every pass must show. Their size is the cells they expanded, the same on
    // any machine.
    if (background_ || (searchesTooLarge() && searchesBeside())) {
        if (!background_) background_ = std::make_unique<BackgroundSearch>();
        background_->changed(planner_.lastChange());
        ++generation_;
        searchesWait_ = true;
        takeSearches();
        if (!background_->running()) startSearches();
    } else {
        searchesWait_ = searchesTooLarge();
        searches_.clear();
        const bool hadExpansion = !plan_.followedExpansion.empty();
        if (searchesWait_) {
            plan_.followed.clear();
            plan_.followedLength = 0.0;
            plan_.followedExpansion.clear();
        } else {
            searchFollowedPath(plan_, followed(method_));
            ++pathUpdates_;
            lastSearchExpanded_ = plan_.followedExpansion.size();
        }
        if (!rank_.empty() && (hadExpansion || !plan_.followedExpansion.empty())) {
            showSearchRanks();
        }
        showSearch();
    }

    paintField(planner_.lastChange());
    if (zonesChanged) showZones();
    const LayoutEditor::Selection selection = selected_;
    selected_ = {};
    select(selection);  // the outline where the wall or zone now is

    // The motions start again on the new plan, as on a new stage.
    world.startBall.glMoveTo(layout_.start.x, 0.0, layout_.start.z);
    race_.replanned();
    return true;
}

bool LiveStage::searchesTooLarge() const {
    size_t searched = lastSearchExpanded_;
    for (const SearchSummary& s : searches_) searched += s.expanded;
    return searched > kDragSearchCells;
}

void LiveStage::startSearches() {
    const GridGeometry geometry = plan_.map.view().geometry();
    const SearchMethod& follows = followed(method_);
    background_->start(
        plan_.map.view(),
        {geometry.cellAt(plan_.start), geometry.cellAt(plan_.goal), plan_.planning.heuristic,
         plan_.planning.neighbours, size_t(&follows - kSearchMethods)},
        generation_);
}

bool LiveStage::takeSearches() {
    if (!background_) return false;
    std::optional<BackgroundSearch::Results> results = background_->take();
    if (!results) return false;
    showFound(std::move(*results));
    if (shownGeneration_ != generation_) startSearches();
    return true;
}

void LiveStage::waitForSearches() {
    while (background_ && background_->running()) {
        showFound(background_->wait());
        if (shownGeneration_ != generation_) startSearches();
    }
}

void LiveStage::showFound(BackgroundSearch::Results results) {
    shownGeneration_ = results.generation;
    ++pathUpdates_;
    searchesWait_ = shownGeneration_ != generation_;
    searches_.clear();
    const SearchMethod& follows = followed(method_);
    plan_.followed.clear();
    plan_.followedLength = 0.0;
    for (BackgroundSearch::Found& f : results.methods) {
        if (f.method == &follows) {
            plan_.followedMethod = f.ranAs;
            if (f.found) plan_.followed = f.corners;
            plan_.followedLength = f.found ? f.length : 0.0;
        }
        searches_.push_back({f.method, f.ranAs, f.found, f.length, f.expanded, f.milliseconds,
                             std::move(f.corners)});
    }
    plan_.followedExpansion = std::move(results.followedExpansion);
    lastSearchExpanded_ = plan_.followedExpansion.size();
    // The race's follow lane holds the followed path's corners: it takes the new ones, as
    // after a move.
    race_.replanned();
    if (!rank_.empty()) {
        showSearchRanks();
        // The expanded layer shows the new order everywhere, on the drag's scale.
        const int32_t n = plan_.map.view().size();
        if (shownLayers_.expanded) paintField(CellRect{0, n - 1, 0, n - 1});
    }
    showSearch();
}

void LiveStage::pass(std::ostream& report) {
    update_.run();
    fitView();
    race_.pass(report);
}

void LiveStage::ballCentres(std::vector<fk_Vector>& centres) const {
    centres.assign({demo_.world.startBall.getPosition(), demo_.world.goalBall.getPosition()});
    race_.addBallCentres(centres);
}

void LiveStage::fitView() {
    // The near plane halfway from the camera down to the walls' tops, the highest thing on
    // the floor: every point of the floor in view lies beyond it, and seen from far above a
    // large floor the depth buffer keeps the field, the guide and the floor apart.
    const fk_Vector eye = demo_.camera.getPosition();
    const double above = eye.y - World::kWallHeight / 2.0;
    const double farthest = eye.dist() + 2.0 * layout_.halfFloor();
    demo_.scene.setClipping(std::max(fk_Scene::kNear, above / 2.0),
                            std::max(fk_Scene::kFar, farthest));
    // A cell's width on screen where the camera looks.
    int width = 0, height = 0;
    demo_.viewer.display.viewSize(&width, &height);
    const double distance = (demo_.viewer.trackball.getLookAt() - eye).dist();
    const double pixelsPerUnit = height / (2.0 * std::max(distance, 1e-9) *
                                           std::tan(fk_Scene::fieldOfViewY(width, height) / 2.0));
    demo_.viewer.fitGuide(layout_.cells, layout_.cellSize,
                          StageViewer::guideStep(layout_.cellSize * pixelsPerUnit));
}

const std::vector<LiveStage::SearchSummary>& LiveStage::searches() const {
    // Once a drag has run them beside the passes, the runs' results alone.
    if (!searches_.empty() || generation_ > 0 || searchesWait_) return searches_;
    for (const SearchMethod& method : kSearchMethods) {
        const SearchResult& r = searchPath(plan_, method);
        searches_.push_back(
            {&method, r.ranAs, r.found, r.length, r.expansion.size(), r.milliseconds, r.corners});
    }
    return searches_;
}

void LiveStage::showLayers(const FieldLayers& layers, int32_t reached, int32_t taken) {
    shownLayers_ = layers;
    shownReached_ = reached, shownTaken_ = taken;
    // Made when the layer is first shown: a number a cell, 64 MiB on a 4096² grid.
    if (layers.expanded && rank_.empty()) showSearchRanks();
    paintField();
    showZones();
}

void LiveStage::paintField(std::optional<CellRect> cells) {
    const ConstGridView grid = plan_.map.view();
    const int32_t n = grid.size();
    const std::vector<int32_t>* rank = &rank_;
    // Painted in part, the shading keeps the scale it had, so that only the changed cells
    // change colour: a drag would otherwise paint every cell whenever the farthest moved.
    const FieldExtent extent{cells ? shownExtent_.farthest : farthest_.value(), lastRank_};
    const bool whole = !cells || fieldShape_.getWidth() != n ||
                       (extent.lastRank != shownExtent_.lastRank && shownLayers_.expanded);
    shownExtent_ = extent;
    if (whole) {
        std::vector<uint8_t> image(size_t(n) * size_t(n) * 4, 0);
        ::paintField(grid, shownLayers_, extent, {0, n - 1, 0, n - 1}, image.data(), shownReached_,
                     rank, shownTaken_);
        fieldShape_.setImage(n, n, std::move(image));
        return;
    }
    if (cells->empty()) return;
    ::paintField(grid, shownLayers_, extent, *cells, fieldShape_.editPixels().data(), shownReached_,
                 rank, shownTaken_);
    // Texel (i, j) is column i of row j.
    fieldShape_.updated(cells->iFirst, cells->jFirst, cells->iLast - cells->iFirst + 1,
                        cells->jLast - cells->jFirst + 1);
}

void LiveStage::showZones() {
    zoneLines_.allClear();
    if (!shownLayers_.zones) return;
    for (const LayoutZone& zone : layout_.zones) {
        pushLoop(zoneLines_, raised(FloorBox(zone).corners(), kZoneEdgeHeight));
    }
}

void LiveStage::select(LayoutEditor::Selection selection) {
    using Kind = LayoutEditor::Selection::Kind;
    const size_t count =
        selection.kind == Kind::kWall ? layout_.walls.size() : layout_.zones.size();
    if (selection.index < 0 || selection.index >= int32_t(count)) selection = {};
    if (selection == selected_) return;
    selected_ = selection;
    outlineShape_.allClear();
    const size_t k = size_t(selection.index);
    if (selection.kind == Kind::kWall) {
        const LayoutWall& w = layout_.walls[k];
        std::array<fk_Vector, 4> corners = floorPrint(demo_.world.walls[k], w.lengthX, w.lengthZ);
        for (fk_Vector& c : corners) c.y = kOutlineHeight;
        pushLoop(outlineShape_, corners);
    } else if (selection.kind == Kind::kZone) {
        pushLoop(outlineShape_, raised(FloorBox(layout_.zones[k]).corners(), kZoneOutlineHeight));
    }
}

LiveStage::View LiveStage::view() const {
    return {demo_.light,         demo_.camera,       demo_.viewer.trackball.getLookAt(),
            layout_.halfFloor(), update_.handover(), !race_.runs().empty()};
}

void LiveStage::takeView(const View& before, bool restartMotions) {
    static_cast<fk_MatrixAdmin&>(demo_.light) = before.light;
    if (before.halfFloor == layout().halfFloor()) {
        static_cast<fk_MatrixAdmin&>(demo_.camera) = before.camera;
        demo_.viewer.trackball.setLookAt(before.lookAt);
    }
    if (!restartMotions) return;
    update_.continueFrom(before.motion);
    if (before.raced) race_.start();
}
