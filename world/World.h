#pragma once

#include <cstddef>
#include <optional>

#include "collision/OrientedBox.h"
#include "kit/fk_Block.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "kit/fk_Sphere.h"
#include "planning/ColliderSpan.h"
#include "planning/GridGeometry.h"
#include "planning/GridSpan.h"
#include "planning/Layout.h"
#include "world/InOrderArray.h"

// The floor, the walls with their colliders, and the two balls of one layout. The kit's
// objects are declared in the order the program creates them, and so destroyed in reverse.
// Walls of the same size share one block shape, as the demo's two walls do. Up to the demo's
// number of walls, the walls, their shapes and colliders live inside the world, so that the
// demo's takes no heap memory; a layout of more walls takes them from the heap.
class World {
  public:
    static constexpr double kBallRadius = ::kBallRadius;
    static constexpr double kWallHeight = 5.0;
    static constexpr size_t kWallsInside = kDemoWalls.size();

    // The world refers to `layout`, which must outlive it: the demo's is a constant of the
    // program, a tool keeps the one it shows.
    explicit World(const Layout& layout);
    World(const Layout&&) = delete;
    // The colliders and the scene hold the models' addresses.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Gives every model its shape and material, places them, and enters the walls and balls
    // into the scene. The predefined materials must be initialised.
    void build(fk_Scene& scene);

    // Places wall k again where the layout now has it, after its centre or turn changed (its
    // size must not): its collider follows.
    void placeWall(size_t k);

    const Layout& layout() const { return layout_; }
    GridGeometry geometry() const { return {layout_.cells, layout_.cellSize}; }
    ColliderSpan wallColliders() { return {colliders.begin(), colliders.size()}; }

  private:
    const Layout& layout_;
    InOrderArray<size_t, kWallsInside> shapeOfWall_;  // which of wallShapes each wall shows

  public:
    fk_Block floorShape;
    fk_Model floor;
    InOrderArray<fk_Block, kWallsInside> wallShapes;  // at most one a wall
    InOrderArray<fk_Model, kWallsInside> walls;
    InOrderArray<OrientedBox, kWallsInside> colliders;  // collider k follows wall k
    fk_Sphere ballShape{4, kBallRadius};                // shared by both balls
    fk_Model startBall;
    fk_Model goalBall;
};

// The world's distance map on `grid`: its walls, its balls and its layout's planning options,
// silently. Returns the goal cell.
std::optional<CellIndex> planDistances(GridView grid, World& world);
