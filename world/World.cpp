#include "world/World.h"

#include <vector>

#include "kit/fk_Material.h"
#include "planning/DistanceMap.h"

namespace {

// For each wall, the index of the shape it shows, written to shapeOf: walls of one size share
// the shape of the first of them. Returns the number of shapes.
size_t shareShapes(const std::vector<LayoutWall>& walls, size_t* shapeOf) {
    size_t shapes = 0;
    for (size_t k = 0; k < walls.size(); ++k) {
        shapeOf[k] = shapes;
        for (size_t e = 0; e < k; ++e) {
            if (walls[e].lengthX == walls[k].lengthX && walls[e].lengthZ == walls[k].lengthZ) {
                shapeOf[k] = shapeOf[e];
                break;
            }
        }
        if (shapeOf[k] == shapes) ++shapes;
    }
    return shapes;
}

}  // namespace

World::World(const Layout& layout)
    : layout_(layout),
      shapeOfWall_(layout.walls.size()),
      floorShape(2.0 * layout.halfFloor(), 1.0, 2.0 * layout.halfFloor()),
      wallShapes(shareShapes(layout.walls, shapeOfWall_.begin())),
      walls(layout.walls.size()),
      colliders(layout.walls.size()) {
    for (size_t k = 0; k < walls.size(); ++k) {
        const LayoutWall& w = layout_.walls[k];
        wallShapes[shapeOfWall_[k]].setSize(w.lengthX, kWallHeight, w.lengthZ);
    }
}

void World::build(fk_Scene& scene) {
    floor.setShape(&floorShape);
    floor.setMaterial(fk_Materials::Yellow);
    floor.glMoveTo(0.0, -0.51, 0.0);  // top face just below the plane of the grid lines

    for (size_t k = 0; k < walls.size(); ++k) {
        const LayoutWall& w = layout_.walls[k];
        walls[k].setShape(&wallShapes[shapeOfWall_[k]]);
        walls[k].setMaterial(fk_Materials::Red);
        scene.entryModel(&walls[k]);
        colliders[k].setSize(w.lengthX, kWallHeight, w.lengthZ);
        colliders[k].attach(&walls[k]);
    }
    for (size_t k = 0; k < walls.size(); ++k) placeWall(k);

    startBall.setShape(&ballShape);
    startBall.setMaterial(fk_Materials::DarkGreen);
    startBall.setSmoothMode(true);
    startBall.glMoveTo(layout_.start.x, 0.0, layout_.start.z);
    scene.entryModel(&startBall);

    goalBall.setShape(&ballShape);
    goalBall.setMaterial(fk_Materials::Blue);
    goalBall.setSmoothMode(true);
    goalBall.glMoveTo(layout_.goal.x, 0.0, layout_.goal.z);
    scene.entryModel(&goalBall);
}

void World::placeWall(size_t k) {
    // The colliders read their wall's placement at every query, so they follow these moves.
    // A wall turns about the vertical through the origin, then moves to its centre; in
    // quarter turns, so that 90 degrees is fk_HalfPi exactly.
    const LayoutWall& w = layout_.walls[k];
    static_cast<fk_MatrixAdmin&>(walls[k]) = fk_MatrixAdmin();
    if (w.turnDegrees != 0.0) {
        walls[k].glRotateWithVec(0.0, 0.0, 0.0, fk_Y, w.turnDegrees / 90.0 * fk_HalfPi);
    }
    walls[k].glTranslate(w.centre.x, 0.0, w.centre.z);
}

std::optional<CellIndex> planDistances(GridView grid, World& world) {
    return planDistances(grid, world.wallColliders(), world.startBall.getPosition(),
                         world.goalBall.getPosition(), world.layout().planning);
}
