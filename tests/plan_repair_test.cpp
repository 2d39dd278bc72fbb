// A plan repaired after an edit equals a full plan of the edited layout, cell for cell, through
// a seeded storm of the live view's edits: drags by small and large steps, turns, resizes,
// walls and zones added and deleted, undo and redo, and the planning options toggled. Every
// kind of field takes part: step counts over four and eight neighbours, with and without the
// clearance, and least-cost fields with zones and inflation.
//
// PLAN_STORM_EDITS sets the number of edits of the 1024² storm (the 64² one makes 10 000).

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <vector>

#include "explorer/layout_document/LayoutEditor.h"
#include "kit/fk_Material.h"
#include "planning/GridPlanner.h"
#include "planning/LayoutChange.h"
#include "planning/SizedGrid.h"
#include "world/World.h"

namespace {

// A floor of `cells` unit cells with walls (every other one turned) and, at a weighted start,
// zones and inflation.
Layout randomLayout(int32_t cells, int walls, bool weighted, std::mt19937& random) {
    Layout l;
    l.cells = cells;
    l.cellSize = 1.0;
    const double half = l.halfFloor();
    std::uniform_real_distribution<double> place(-half, half), length(1.0, cells / 6.0),
        thickness(0.5, 3.0), turn(0.0, 180.0);
    l.start = {-half + 2.5, -half + 2.5};
    l.goal = {half - 3.5, half - 4.5};
    for (int k = 0; k < walls; ++k) {
        l.walls.push_back({{place(random), place(random)},
                           length(random),
                           thickness(random),
                           k % 2 ? turn(random) : 0.0});
    }
    if (weighted) {
        for (int k = 0; k < 3; ++k) {
            l.zones.push_back({{place(random), place(random)},
                               cells / 8.0,
                               cells / 5.0,
                               turn(random),
                               2 + 40 * k});
        }
        l.planning.inflation = 3.0;
    }
    return l;
}

struct Planned {
    SizedGrid grid;
    std::optional<CellIndex> goalCell;
};

// What the planner is given for a layout: its world's colliders and the balls' cell centres.
struct BuiltWorld {
    explicit BuiltWorld(const Layout& layout) : world(layout) { world.build(scene); }
    fk_Vector start() const {
        return world.geometry().centreOfCellAt(world.startBall.getPosition());
    }
    fk_Vector goal() const { return world.geometry().centreOfCellAt(world.goalBall.getPosition()); }

    fk_Scene scene;
    World world;
};

// One random edit of the editor's layout, as the live view's mouse and keys make them.
void editAtRandom(LayoutEditor& editor, std::mt19937& random) {
    const Layout& l = editor.layout();
    const double half = l.halfFloor();
    std::uniform_real_distribution<double> place(-half, half), unit(0.0, 1.0);
    std::uniform_int_distribution<int> kind(0, 13);
    const auto selectWall = [&] {
        if (l.walls.empty()) return false;
        const LayoutWall& w =
            l.walls[std::uniform_int_distribution<size_t>(0, l.walls.size() - 1)(random)];
        editor.press(w.centre);
        return editor.grabbed() != LayoutEditor::Grabbed::kNothing;
    };
    switch (kind(random)) {
        case 0:
        case 1:
        case 2:
        case 3: {  // a drag: a few small steps, or one long one
            if (!selectWall()) break;
            FloorPoint at = editor.grabbed() == LayoutEditor::Grabbed::kWall
                                ? l.walls[size_t(editor.selectedWall())].centre
                                : FloorPoint{};
            const bool far = unit(random) < 0.3;
            const double reach = far ? 10.0 : 0.7;
            for (int step = 0; step < (far ? 1 : 3); ++step) {
                at = {at.x + reach * (unit(random) - 0.5), at.z + reach * (unit(random) - 0.5)};
                editor.dragTo(at);
            }
            editor.release();
            break;
        }
        case 4:
            if (selectWall()) editor.release(), editor.turnSelected(15.0);
            break;
        case 5:
            if (selectWall()) {
                editor.release();
                editor.resizeSelected(unit(random) < 0.5 ? 1.0 : -1.0, unit(random) - 0.5);
            }
            break;
        case 6:
            editor.addWallAt({place(random), place(random)});
            break;
        case 7:
            if (selectWall()) editor.release(), editor.deleteSelected();
            break;
        case 8:
            editor.undo();
            break;
        case 9:
            editor.redo();
            break;
        case 10:
            if (unit(random) < 0.3) {
                editor.addZoneAt({place(random), place(random)});
            } else if (!l.zones.empty()) {  // a zone dragged
                editor.press(l.zones.back().centre);
                editor.dragTo({l.zones.back().centre.x + 1.3, l.zones.back().centre.z - 0.4});
                editor.release();
            }
            break;
        case 11: {  // the ball's clearance on or off
            Layout next = l;
            if (next.planning.clearance > 0.0) {
                next.planning.clearance = 0.0;
            } else {
                next.planning.clearByBallRadius();
            }
            editor.replaceWith(next);
            break;
        }
        case 12: {  // four neighbours or eight
            Layout next = l;
            next.planning.neighbours = next.planning.neighbours == 8 ? 4 : 8;
            editor.replaceWith(next);
            break;
        }
        case 13: {  // the start dragged a little: a new plan
            editor.press(l.start);
            editor.dragTo({l.start.x + 0.6, l.start.z});
            editor.release();
            break;
        }
    }
}

void expectSamePlan(ConstGridView repaired, ConstGridView full, int edit) {
    for (int32_t k = 0; k < full.geometry().cellCount(); ++k) {
        const GridCell& a = repaired.cells()[k];
        const GridCell& b = full.cells()[k];
        if (a.blocked != b.blocked || a.inClearance != b.inClearance || a.distance != b.distance ||
            a.cost != b.cost || a.zoneCost != b.zoneCost) {
            const int32_t n = full.size();
            FAIL() << "edit " << edit << ": cell (" << k / n << ", " << k % n
                   << ") repaired as distance " << a.distance << " blocked " << a.blocked
                   << " band " << a.inClearance << " cost " << int(a.cost)
                   << ", planned whole as distance " << b.distance << " blocked " << b.blocked
                   << " band " << b.inClearance << " cost " << int(b.cost);
        }
    }
}

// Runs `edits` random edits from a random layout, checking the repaired plan after each;
// returns how many edits were repaired rather than planned anew.
int storm(int32_t cells, int walls, int edits, unsigned seed) {
    fk_InitMaterial();
    std::mt19937 random(seed);
    LayoutEditor editor(randomLayout(cells, walls, seed % 2 == 1, random));
    Layout before = editor.layout();
    GridPlanner repairing, whole;
    SizedGrid repaired(GridGeometry{cells, 1.0}), full(GridGeometry{cells, 1.0});
    {
        BuiltWorld w(before);
        repairing.plan(repaired.view(), w.world.wallColliders(), w.start(), w.goal(),
                       before.planning, before.zones);
    }
    int repairs = 0;
    for (int edit = 0; edit < edits; ++edit) {
        editAtRandom(editor, random);
        const Layout& after = editor.layout();
        BuiltWorld w(after);
        const LayoutChange change = changeBetween(before, after);
        const std::vector<GridCell> previous(repaired.view().cells(),
                                             repaired.view().cells() + cells * cells);
        const std::optional<CellIndex> goalCell =
            change.whole ? repairing.plan(repaired.view(), w.world.wallColliders(), w.start(),
                                          w.goal(), after.planning, after.zones)
                         : repairing.replan(repaired.view(), w.world.wallColliders(), w.start(),
                                            w.goal(), after.planning, after.zones, change.areas);
        repairs += !change.whole && repairing.repaired();
        // The cells said to have changed hold every change: the view repaints only those.
        const CellRect changed = repairing.lastChange();
        for (int32_t k = 0; k < cells * cells; ++k) {
            const GridCell& a = previous[size_t(k)];
            const GridCell& b = repaired.view().cells()[k];
            const bool same = a.distance == b.distance && a.blocked == b.blocked &&
                              a.inClearance == b.inClearance && a.cost == b.cost &&
                              a.zoneCost == b.zoneCost;
            if (same || changed.holds(k / cells, k % cells)) continue;
            ADD_FAILURE() << "edit " << edit << ": cell (" << k / cells << ", " << k % cells
                          << ") changed outside the change given";
            return repairs;
        }
        const std::optional<CellIndex> wholeGoal = whole.plan(
            full.view(), w.world.wallColliders(), w.start(), w.goal(), after.planning, after.zones);
        EXPECT_EQ(goalCell.has_value(), wholeGoal.has_value()) << "edit " << edit;
        expectSamePlan(repaired.view(), full.view(), edit);
        if (::testing::Test::HasFailure()) return repairs;
        before = after;
    }
    return repairs;
}

// Where the repair would cost more than finding the field again, the values up to the least one
// next to a changed cell are kept and the rest found again from them. The cells behind a wall put
// on the way from the goal, whose values lay past the wall's, go round it. A repair of step
// counts goes on much longer than one of costs before it gives up, so it takes a wall across
// the grid, open only at the far side; for costs one cell does.
TEST(PlanRepairTest, AFieldFoundAgainKeepsOnlyTheValuesNoChangeBearsOn) {
    fk_InitMaterial();
    struct Case {
        const char* field;
        LayoutWall wall;
        std::vector<LayoutZone> zones;
        int32_t behind;  // the distance of cell (4, 0), behind the wall
    };
    const Case cases[] = {
        {"steps", {{-4.5, -1.0}, 1.0, 14.0, 0.0}, {}, 32},  // on cells (3, 0) to (3, 13)
        // On cell (3, 0); a zone far away makes the field one of costs, 5 an edge step.
        {"cost", {{-4.5, -7.5}, 1.0, 1.0, 0.0}, {{{6.5, -6.5}, 1.0, 1.0, 0.0, 3}}, 6 * 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Layout before;
        before.cells = 16;
        before.cellSize = 1.0;
        before.goal = {-7.5, -7.5};  // cell (0, 0)
        before.start = {7.5, 7.5};
        before.zones = c.zones;
        Layout after = before;
        after.walls.push_back(c.wall);
        GridPlanner repairing, whole;
        SizedGrid repaired(GridGeometry{16, 1.0}), full(GridGeometry{16, 1.0});
        {
            BuiltWorld w(before);
            repairing.plan(repaired.view(), w.world.wallColliders(), w.start(), w.goal(),
                           before.planning, before.zones);
        }
        BuiltWorld w(after);
        repairing.replan(repaired.view(), w.world.wallColliders(), w.start(), w.goal(),
                         after.planning, after.zones, changeBetween(before, after).areas);
        EXPECT_FALSE(repairing.repaired()) << "the field was to be found again";
        whole.plan(full.view(), w.world.wallColliders(), w.start(), w.goal(), after.planning,
                   after.zones);
        ASSERT_EQ(full.view().at(4, 0).distance, c.behind) << "the fixture: the way round";
        expectSamePlan(repaired.view(), full.view(), 0);
    }
}

TEST(PlanRepairTest, ASmallGridRepairedThroughTenThousandEditsEqualsAFullPlan) {
    for (const unsigned seed : {1u, 2u}) {
        const int repairs = storm(64, 12, 5000, seed);
        // Most edits move one wall or zone: if few were repaired, the storm tested little.
        EXPECT_GT(repairs, 2000) << "seed " << seed;
    }
}

TEST(PlanRepairTest, ALargeGridRepairedThroughAStormOfEditsEqualsAFullPlan) {
    const char* count = std::getenv("PLAN_STORM_EDITS");
    const int edits = count != nullptr ? std::atoi(count) : 150;
    for (const unsigned seed : {3u, 4u}) {
        const int repairs = storm(1024, 120, edits, seed);
        EXPECT_GT(repairs, edits / 3) << "seed " << seed;
    }
}

}  // namespace
