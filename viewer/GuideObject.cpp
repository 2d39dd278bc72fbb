#include "viewer/GuideObject.h"

// Placeholder until the guide lands: shows nothing.
GuideObject::GuideObject() {}
void GuideObject::setSpacing(double) {}
void GuideObject::setCellCount(int) {}
void GuideObject::addToScene(fk_Scene*, int) {}
