#include "app/FrameUpdate.h"

#include "app/BallMotion.h"

void FrameUpdate::run() {
    light_.glRotateWithVec(0.0, 0.0, 0.0, fk_Y, kLightTurn);

    camera_.updatePan();
    camera_.updateZoom();
    camera_.updateRotation();

    if (mode_ == MODE_SEEK_GOAL) {
        seekGoal(world_);
    } else if (mode_ == MODE_DESCEND_MAP) {
        descendDistanceMap(world_, map_);
    }

    // Only a press that was not held at the end of the last pass steps the mode.
    if (input_.getSpecialKeyStatus(FK_ENTER, false) && !previousEnter_) {
        mode_ = mode_ == MODE_DESCEND_MAP ? MODE_REST : mode_ + 1;
    }
    previousEnter_ = input_.getSpecialKeyStatus(FK_ENTER, false);
}
