/*
 * Keeps a plane's image with a short log of changed rectangles. Each change takes a new serial, by
 * which a drawing asks what changed since its last upload. Setting an image empties the log.
 */
#include "kit/fk_TexturePlane.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

// Raised before use, so no image set gets 0, the serial a new texture slot starts from.
uint64_t lastSerial = 0;

}  // namespace

void fk_TexturePlane::setImage(int width, int height, std::vector<uint8_t> rgba) {
    updates_.clear();
    dropped_ = false;
    // A size that does not match the bytes leaves the plane without an image.
    const bool fits =
        width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4;
    width_ = fits ? width : 0;
    height_ = fits ? height : 0;
    rgba_ = fits ? std::move(rgba) : std::vector<uint8_t>();
    serial_ = imageSerial_ = ++lastSerial;
}

void fk_TexturePlane::updated(int x, int y, int w, int h) {
    x = std::max(0, x), y = std::max(0, y);
    w = std::min(w, width_ - x), h = std::min(h, height_ - y);
    if (updates_.size() == kKeptUpdates) {
        updates_.erase(updates_.begin());
        dropped_ = true;
    }
    serial_ = ++lastSerial;
    updates_.push_back({serial_, x, y, std::max(0, w), std::max(0, h)});
}

bool fk_TexturePlane::changedSince(uint64_t serial, int* x, int* y, int* w, int* h) const {
    // Known only for this image's own serial while every update since is kept, or for a kept
    // update's serial.
    bool known = serial == imageSerial_ && !dropped_;
    // Inside out until a rectangle comes: x 2, w 3 and x 8, w 1 give x 2, w 7.
    int left = width_, top = height_, right = 0, bottom = 0;
    for (const Update& u : updates_) {
        if (u.serial == serial) known = true;
        if (u.serial <= serial || u.w == 0 || u.h == 0) continue;
        left = std::min(left, u.x), top = std::min(top, u.y);
        right = std::max(right, u.x + u.w), bottom = std::max(bottom, u.y + u.h);
    }
    if (!known) return false;
    *x = std::min(left, right), *y = std::min(top, bottom);
    *w = std::max(0, right - left), *h = std::max(0, bottom - top);
    return true;
}
