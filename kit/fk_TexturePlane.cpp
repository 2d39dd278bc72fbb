#include "kit/fk_TexturePlane.h"

#include <cstddef>
#include <utility>

void fk_TexturePlane::setImage(int width, int height, std::vector<uint8_t> rgba) {
    static uint64_t lastSerial = 0;
    const bool fits =
        width > 0 && height > 0 && rgba.size() == std::size_t(width) * std::size_t(height) * 4;
    width_ = fits ? width : 0;
    height_ = fits ? height : 0;
    rgba_ = fits ? std::move(rgba) : std::vector<uint8_t>();
    serial_ = ++lastSerial;
}
