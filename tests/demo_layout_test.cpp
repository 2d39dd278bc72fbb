// The demo's layout, a constant of the program, and examples/demo.toml, which the tools and
// users read, describe the same world.

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "explorer/layout_document/LayoutReader.h"
#include "planning/Layout.h"

namespace {

TEST(DemoLayoutTest, TheExampleFileReadsAsTheDemosOwnLayout) {
    Layout read;
    LayoutError error;
    ASSERT_TRUE(readLayout(LAYOUT_EXAMPLES_DIR "/demo.toml", read, error)) << error.text();
    EXPECT_TRUE(read == demoLayout());
}

// The comparison the test above relies on sees every field: of the layout, of each wall, of
// each zone, of each floor point and of the planning options. A layout that differs in one is
// another one.
TEST(DemoLayoutTest, ALayoutDifferingInAnyOneFieldIsNotTheSame) {
    const struct {
        const char* field;
        std::function<void(Layout&)> change;
    } changes[] = {
        {"start.x", [](Layout& l) { l.start.x = 0.0; }},
        {"start.z", [](Layout& l) { l.start.z = 0.0; }},
        {"goal.x", [](Layout& l) { l.goal.x = 0.0; }},
        {"goal.z", [](Layout& l) { l.goal.z = 0.0; }},
        {"a wall more", [](Layout& l) { l.walls.push_back(l.walls[1]); }},
        {"a wall fewer", [](Layout& l) { l.walls.pop_back(); }},
        {"the walls in the other order", [](Layout& l) { std::swap(l.walls[0], l.walls[1]); }},
        {"walls[1].centre.x", [](Layout& l) { l.walls[1].centre.x = 0.0; }},
        {"walls[1].centre.z", [](Layout& l) { l.walls[1].centre.z = 0.0; }},
        {"walls[1].lengthX", [](Layout& l) { l.walls[1].lengthX = 20.0; }},
        {"walls[1].lengthZ", [](Layout& l) { l.walls[1].lengthZ = 10.0; }},
        {"walls[1].turnDegrees", [](Layout& l) { l.walls[1].turnDegrees = 0.0; }},
        {"cells", [](Layout& l) { l.cells = 10; }},
        {"cellSize", [](Layout& l) { l.cellSize = 4.0; }},
        {"planning.clearance", [](Layout& l) { l.planning.clearance = 1.5; }},
        {"planning.clearanceIsBallRadius",
         [](Layout& l) { l.planning.clearanceIsBallRadius = true; }},
        {"planning.neighbours", [](Layout& l) { l.planning.neighbours = 8; }},
        {"planning.inflation", [](Layout& l) { l.planning.inflation = 3.0; }},
        {"planning.inflationCost", [](Layout& l) { l.planning.inflationCost = 7; }},
        {"planning.costField", [](Layout& l) { l.planning.costField = true; }},
        {"planning.heuristic",
         [](Layout& l) { l.planning.heuristic = SearchHeuristic::euclidean; }},
        {"a zone more", [](Layout& l) { l.zones.push_back(l.zones[0]); }},
        {"a zone fewer", [](Layout& l) { l.zones.pop_back(); }},
        {"zones[0].centre.x", [](Layout& l) { l.zones[0].centre.x = 0.0; }},
        {"zones[0].centre.z", [](Layout& l) { l.zones[0].centre.z = 0.0; }},
        {"zones[0].lengthX", [](Layout& l) { l.zones[0].lengthX = 20.0; }},
        {"zones[0].lengthZ", [](Layout& l) { l.zones[0].lengthZ = 10.0; }},
        {"zones[0].turnDegrees", [](Layout& l) { l.zones[0].turnDegrees = 0.0; }},
        {"zones[0].cost", [](Layout& l) { l.zones[0].cost = 6; }},
    };
    const Layout& demo = demoLayout();
    EXPECT_TRUE(Layout(demo) == demo);
    // The demo's walls and a zone, so that every field has a value to change.
    Layout base = demo;
    base.zones.push_back({{5.0, -5.0}, 10.0, 6.0, 30.0, 5});
    for (const auto& c : changes) {
        SCOPED_TRACE(c.field);
        Layout changed = base;
        c.change(changed);
        EXPECT_FALSE(changed == base);
        EXPECT_FALSE(base == changed);
    }
}

}  // namespace
