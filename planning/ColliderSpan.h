#pragma once

#include <cstddef>
#include <vector>

#include "collision/OrientedBox.h"

// The walls' colliders as a pointer and a count, asked in index order: the demo's array of
// two or a tool's list of any length.
class ColliderSpan {
  public:
    ColliderSpan(OrientedBox* first, size_t count) : first_(first), count_(count) {}
    template <size_t N>
    ColliderSpan(OrientedBox (&boxes)[N]) : first_(boxes), count_(N) {}
    ColliderSpan(std::vector<OrientedBox>& boxes) : first_(boxes.data()), count_(boxes.size()) {}

    OrientedBox* begin() const { return first_; }
    OrientedBox* end() const { return first_ + count_; }
    size_t size() const { return count_; }

  private:
    OrientedBox* first_;
    size_t count_;
};
