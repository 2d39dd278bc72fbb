#pragma once

#include <cmath>
#include <limits>
#include <utility>

#include "kit/fk_Model.h"
#include "kit/fk_Vector.h"

// A box-shaped collision volume that follows the placement of one model: centre at the
// model's position, axes along its local x, y, z. The frame is read afresh at every query,
// so the box follows the model also after it is attached.
class OrientedBox {
  public:
    // Half extents below this bound nothing along their axis; a pushed-out sphere is left this
    // far clear of the face instead of exactly on it.
    static constexpr double kMargin = 1e-8;

    OrientedBox() = default;

    // Full edge lengths along axes 0, 1 and 2 (the model's local x, y and z).
    void setSize(double sx, double sy, double sz);
    // The model to follow (not owned; null detaches).
    void attach(fk_Model* model) { model_ = model; }

    // Vector from p to the nearest point of the box; zero when p lies inside or on it.
    // Without a model every point counts as inside.
    fk_Vector offsetTo(fk_Vector p) {
        fk_Vector r;
        if (!refreshFrame()) return r;
        for (int i = 0; i < 3; ++i) {
            const double h = half_[i];
            if (h < kMargin) continue;  // too thin to bound anything along this axis
            const double t = ((p - centre_) * axis_[i]) / h;
            const double a = std::fabs(t);
            if (a > 1.0) r += ((a / t) * (1.0 - a) * (h + kMargin)) * axis_[i];
        }
        return r;
    }
    // True when the sphere overlaps the box; out then points from the centre toward the
    // box, as long as the overlap plus 1e-8. On a miss out is zero.
    bool pushOutSphere(const fk_Vector& centre, double radius, fk_Vector* out);

    // The centre and half sides of the smallest box along the world axes that holds this one,
    // so a caller asks offsetTo only for points near it. False when no such box exists:
    // without a model, or with an axis too thin to bound (offsetTo counts every point along it
    // as inside). Inline, so programs that never ask carry none of it.
    bool worldBounds(fk_Vector* centre, fk_Vector* halfSides) {
        if (!refreshFrame()) return false;
        double reach[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < 3; ++i) {
            if (!(half_[i] >= kMargin)) return false;
            reach[0] += half_[i] * std::fabs(axis_[i].x);
            reach[1] += half_[i] * std::fabs(axis_[i].y);
            reach[2] += half_[i] * std::fabs(axis_[i].z);
        }
        *centre = centre_;
        *halfSides = {reach[0], reach[1], reach[2]};
        return true;
    }

    // Where the line of the points (x, y, z) for every z may pass within `pad` of the box (along
    // its axes): false when it passes farther off, else true with the range of z, widened for
    // rounding so that no point within `pad` falls outside. Infinite where no axis bounds it.
    bool spanAlongZ(double x, double y, double pad, double* low, double* high) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        *low = -kInfinity, *high = kInfinity;
        if (!refreshFrame()) return true;
        for (int i = 0; i < 3; ++i) {
            const double h = half_[i];
            if (!(h >= kMargin)) continue;  // offsetTo takes no bound from this axis either
            const fk_Vector& a = axis_[i];
            // (p - centre)·a must lie within ±reach: `known` along x and y, the rest along z.
            const double known = (x - centre_.x) * a.x + (y - centre_.y) * a.y;
            const double reach = h + pad + 1e-9 * (h + std::fabs(known) + pad);
            if (a.z == 0.0) {
                if (!(std::fabs(known) <= reach)) return false;
                continue;
            }
            double from = centre_.z + (-reach - known) / a.z;
            double to = centre_.z + (reach - known) / a.z;
            if (from > to) std::swap(from, to);
            const double slack = 1e-9 * (std::fabs(from) + std::fabs(to));
            *low = std::fmax(*low, from - slack);
            *high = std::fmin(*high, to + slack);
        }
        return *low <= *high;
    }

  private:
    // Inline with offsetTo: the planners ask it for every cell near a wall.
    bool refreshFrame() {
        if (model_ == nullptr) return false;
        centre_ = model_->getPosition();
        axis_[2] = model_->getVec();
        axis_[1] = model_->getUpvec();
        axis_[0] = axis_[1] ^ axis_[2];
        return true;
    }

    double half_[3] = {0.0, 0.0, 0.0};
    fk_Model* model_ = nullptr;
    fk_Vector centre_;
    fk_Vector axis_[3];
};
