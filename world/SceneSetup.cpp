/*
 * Passes pointers to the caller's models to the toolkit, so those must outlive their use there.
 */
#include "world/SceneSetup.h"

#include "kit/fk_Material.h"

void setUpLight(fk_Model& light, fk_Light& shape) {
    light.setShape(&shape);
    light.setMaterial(fk_Materials::WhiteLight);
    light.glMoveTo(0.0, 0.0, 0.0);
    // Focus is a point, matching the direction only from the origin.
    light.glFocus(-1.0, -1.0, -1.0);
}

void enterIntoScene(fk_Scene& scene, fk_Model& camera, fk_Model& light, World& world) {
    scene.setBlendStatus(true);
    scene.setBGColor(0.5f, 0.5f, 0.5f);
    scene.entryCamera(&camera);
    // World::build leaves the floor out.
    scene.entryModel(&world.floor);
    scene.entryModel(&light);
}

void placeCamera(fk_Model& camera, const World& world) {
    camera.glMoveTo(0.0, 3.0 * world.layout().halfFloor(), 0.0);
    camera.glFocus(0.0, 0.0, 0.0);
    // Looking along -y, up cannot be y.
    camera.glUpvec(0.0, 0.0, -1.0);
}
