/*
 * Sorts models into lights and displayed shapes by what each shows on entry; one without a shape
 * is displayed.
 */
#include "kit/fk_Scene.h"

#include <algorithm>

void fk_Scene::entryModel(fk_Model* model) {
    if (model == nullptr) return;
    const fk_Shape* shape = model->getShape();
    auto& list =
        (shape != nullptr && shape->getType() == fk_ShapeType::Light) ? lightList_ : displayList_;
    list.erase(std::remove(list.begin(), list.end(), model), list.end());
    list.push_back(model);
}
