#pragma once

#include <cstddef>
#include <vector>

#include "app/ColliderSpan.h"
#include "collision/OrientedBox.h"
#include "kit/fk_Model.h"
#include "tools/Layout.h"

// A layout's walls, each a model placed the way the demo places its own (turned about the
// vertical through the origin, then moved to its centre) with a collider following it.
class LayoutWalls {
  public:
    explicit LayoutWalls(const std::vector<LayoutWall>& walls);
    // The colliders hold the models' addresses.
    LayoutWalls(const LayoutWalls&) = delete;
    LayoutWalls& operator=(const LayoutWalls&) = delete;

    ColliderSpan colliders() { return colliders_; }
    size_t size() const { return models_.size(); }
    const fk_Model& model(size_t k) const { return models_[k]; }

  private:
    std::vector<fk_Model> models_;  // sized once, never moved
    std::vector<OrientedBox> colliders_;
};
