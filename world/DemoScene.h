#pragma once

#include "kit/fk_Light.h"
#include "kit/fk_Material.h"
#include "kit/fk_Model.h"
#include "kit/fk_Scene.h"
#include "world/SceneSetup.h"
#include "world/World.h"

// The demo's scene on a layout (the demo's own by default), set up in one place for the program and
// everything that runs its world: the camera and light models, the light shape, the scene, the
// viewer and the world, declared in the program's order of creation so that they are destroyed in
// reverse. The viewer is constructed from the camera model: the kit window with its helpers in the
// program (see DemoWindow), a scripted stand-in in tests, NoViewer in headless tools. It provides
// hookUp(scene), run between the scene's entries and the camera's placement.
template <class Viewer>
struct DemoScene {
    // The world refers to `layout`, which must outlive the scene (see World).
    explicit DemoScene(const Layout& layout = demoLayout()) : world(layout) {}
    explicit DemoScene(const Layout&&) = delete;
    // The same with a viewer constructed from the camera model and `viewerArg`, such as a
    // window that outlives the scene.
    template <class ViewerArg>
    DemoScene(const Layout& layout, ViewerArg& viewerArg)
        : viewer{camera, viewerArg}, world(layout) {}
    template <class ViewerArg>
    DemoScene(const Layout&&, ViewerArg&) = delete;

    fk_Model camera;
    fk_Model light;
    fk_Light lightShape{FK_PARALLEL_LIGHT};
    fk_Scene scene;
    Viewer viewer{camera};
    World world;

    // Materials, light and world: everything the planning stage needs.
    void build() {
        fk_InitMaterial();
        setUpLight(light, lightShape);
        world.build(scene);
    }

    // After the planning stage: the scene's entries, the viewer's, and the camera.
    void hookUp() {
        enterIntoScene(scene, camera, light, world);
        viewer.hookUp(scene);
        placeCamera(camera, world);
    }
};

// No window and no input: the world alone, for headless runs.
struct NoViewer {
    explicit NoViewer(fk_Model&) {}
    void hookUp(fk_Scene&) {}
};
