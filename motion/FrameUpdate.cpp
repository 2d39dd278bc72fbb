#include "motion/FrameUpdate.h"

void FrameUpdate::run() {
    light_.glRotateWithVec(0.0, 0.0, 0.0, fk_Y, kLightTurn);

    camera_.updatePan();
    camera_.updateZoom();
    camera_.updateRotation();

    if (const auto step = motionMode(mode_).step) {
        step(world_.startBall,
             {World::kBallRadius, world_.wallColliders(), grid_, world_.goalBall.getPosition(),
              world_.layout().planning.neighbours, world_.layout().plansCosts()});
    }

    // Only a press that was not held at the end of the last pass steps the mode. One reading
    // serves as both the edge test and the state kept for the next pass: a second reading
    // could see a press that came in between and keep it as held, so that it never stepped.
    const bool enter = input_.getSpecialKeyStatus(FK_ENTER, false);
    if (enter && !previousEnter_) {
        mode_ = next(mode_);
    }
    previousEnter_ = enter;
}
