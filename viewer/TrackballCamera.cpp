#include "viewer/TrackballCamera.h"

// Placeholder until the mouse camera lands: the camera stays where the set-up put it.
TrackballCamera::TrackballCamera(fk_Input& window, fk_Model& camera)
    : window_(window), camera_(camera) {}

void TrackballCamera::updatePan() {}
void TrackballCamera::updateZoom() {}
void TrackballCamera::updateRotation() {}
