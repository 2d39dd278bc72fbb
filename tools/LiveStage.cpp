#include "tools/LiveStage.h"

#include "kit/fk_MatrixAdmin.h"
#include "tools/LayoutPlan.h"

namespace {

// Just above the floor's top face (at -0.01), under the guide's lines (at 0).
constexpr double kFieldHeight = -0.005;

// The demo's steps from its set-up to its planning stage: materials, light, world.
World& built(DemoScene<LiveViewer>& demo) {
    demo.build();
    return demo.world;
}

}  // namespace

LiveStage::LiveStage(const Layout& layout, ExplorerDisplay& display, const FieldLayers& layers,
                     std::ostream& text, FILE* formatted)
    : demo_(layout, display),
      plan_(planAndReport(built(demo_), text, formatted)),
      race_(plan_, demo_.world.wallColliders(), demo_.world.ballShape),
      update_(demo_.light, demo_.viewer.trackball, demo_.world, plan_.map.view(), display.input()) {
    demo_.viewer.fitGuide(layout.cells, layout.cellSize);
    demo_.hookUp();
    // Over the floor and under the guide's lines, then the races' traces and balls.
    const double side = 2.0 * layout.halfFloor();
    fieldShape_.setSize(side, side);
    field_.setShape(&fieldShape_);
    field_.glMoveTo(0.0, kFieldHeight, 0.0);
    showLayers(layers);
    demo_.scene.entryModel(&field_);
    demo_.viewer.guide.addToScene(&demo_.scene, GUIDE_GRID_XZ);  // moved after the field
    race_.enterInto(demo_.scene);
}

void LiveStage::pass(std::ostream& report) {
    update_.run();
    race_.pass(report);
}

void LiveStage::showLayers(const FieldLayers& layers) {
    const int32_t n = plan_.map.view().size();
    fieldShape_.setImage(n, n, fieldImage(plan_.map.view(), layers));
}

void LiveStage::takeViewFrom(const LiveStage& before) {
    static_cast<fk_MatrixAdmin&>(demo_.light) = before.demo_.light;
    if (before.layout().halfFloor() == layout().halfFloor()) {
        static_cast<fk_MatrixAdmin&>(demo_.camera) = before.demo_.camera;
    }
}
