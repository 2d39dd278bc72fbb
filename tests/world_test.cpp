// The world built from a layout: walls where the layout puts them, shapes shared by walls of
// one size, and the objects built and destroyed in the order the program relies on.

#include "world/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "kit/fk_Material.h"
#include "kit/fk_Scene.h"
#include "planning/Layout.h"
#include "world/InOrderArray.h"

namespace {

TEST(WorldTest, WallsStandWhereTheLayoutPutsThemAndShareShapesBySize) {
    Layout layout;
    layout.cells = 6;
    layout.cellSize = 4.0;
    layout.start = {-9, -9};
    layout.goal = {9, 9};
    // Two walls of one size (one turned), one of another.
    layout.walls = {{{-2, 3}, 10, 2, 0}, {{5, -4}, 10, 2, 90}, {{0, 0}, 3, 3, 0}};
    fk_InitMaterial();
    fk_Scene scene;
    World world(layout);
    world.build(scene);

    ASSERT_EQ(world.walls.size(), 3u);
    ASSERT_EQ(world.wallShapes.size(), 2u);
    EXPECT_EQ(world.walls[0].getShape(), world.walls[1].getShape());
    EXPECT_NE(world.walls[0].getShape(), world.walls[2].getShape());
    EXPECT_DOUBLE_EQ(world.floorShape.getSize(0), 24.0);
    EXPECT_DOUBLE_EQ(world.floorShape.getSize(2), 24.0);

    // Each collider covers its wall's box: points just inside its ends along its length are
    // blocked, points just beyond them are not. The turned wall runs along z.
    struct Probe {
        size_t wall;
        fk_Vector point;
        bool inside;
    } probes[] = {
        {0, {-6.9, 0, 3}, true},  {0, {-7.1, 0, 3}, false}, {0, {2.9, 0, 3.9}, true},
        {0, {-2, 0, 4.1}, false}, {1, {5, 0, -8.9}, true},  {1, {5, 0, 0.9}, true},
        {1, {5, 0, 1.1}, false},  {1, {6.1, 0, -4}, false}, {2, {1.4, 0, 1.4}, true},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(world.colliders[p.wall].offsetTo(p.point).isZero(), p.inside)
            << "wall " << p.wall << " at (" << p.point.x << ", " << p.point.z << ")";
    }
    EXPECT_TRUE(world.startBall.getPosition() == fk_Vector(-9, 0, -9));
    EXPECT_TRUE(world.goalBall.getPosition() == fk_Vector(9, 0, 9));
    EXPECT_EQ(world.geometry().cellsPerSide, 6);
}

TEST(WorldTest, TheDemosLayoutGivesOneSharedWallShapeAndItsFloor) {
    fk_Scene scene;
    World world(demoLayout());
    world.build(scene);
    ASSERT_EQ(world.wallShapes.size(), 1u);
    EXPECT_DOUBLE_EQ(world.wallShapes[0].getSize(0), 25.0);
    EXPECT_DOUBLE_EQ(world.wallShapes[0].getSize(1), 5.0);
    EXPECT_DOUBLE_EQ(world.wallShapes[0].getSize(2), 5.0);
    EXPECT_DOUBLE_EQ(world.floorShape.getSize(0), 40.0);
    EXPECT_TRUE(world.floor.getPosition() == fk_Vector(0, -0.51, 0));
}

std::vector<std::string> events;
int failAt = -1;  // the index whose construction throws

struct Numbered {
    Numbered() : index(next++) {
        if (index == failAt) throw std::runtime_error("refused");
        events.push_back("built " + std::to_string(index));
    }
    ~Numbered() { events.push_back("destroyed " + std::to_string(index)); }
    int index;
    static int next;
};
int Numbered::next = 0;

// The same order whether the elements live inside the array (up to `Inside`) or on the heap.
template <size_t Inside>
void checkBuildAndDestroyOrder() {
    events.clear();
    Numbered::next = 0;
    failAt = -1;
    { InOrderArray<Numbered, Inside> items(3); }
    EXPECT_EQ(events, (std::vector<std::string>{"built 0", "built 1", "built 2", "destroyed 2",
                                                "destroyed 1", "destroyed 0"}));

    events.clear();
    Numbered::next = 0;
    failAt = 2;
    EXPECT_THROW((InOrderArray<Numbered, Inside>(4)), std::runtime_error);
    EXPECT_EQ(events,
              (std::vector<std::string>{"built 0", "built 1", "destroyed 1", "destroyed 0"}));
}

TEST(InOrderArrayTest, BuildsInIndexOrderAndDestroysInReverseAlsoWhenOneFails) {
    {
        SCOPED_TRACE("on the heap");
        checkBuildAndDestroyOrder<0>();
    }
    {
        SCOPED_TRACE("inside: three of four, then four of four");
        checkBuildAndDestroyOrder<4>();
    }
}

}  // namespace
