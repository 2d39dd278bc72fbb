/*
 * Shrinks an image by the least whole factor that fits, averaging each square of texels in integer
 * arithmetic.
 */
#include "kit/fk_FittedImage.h"

#include <algorithm>
#include <cstddef>

int fk_PowerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

fk_FittedImage fk_FittedImage::fit(const uint8_t* rgba, int width, int height, int maxSide) {
    fk_FittedImage out;
    const auto fits = [&](int f) {
        // Rounds up so that a partial square at the far edge keeps a texel: width 1000 with factor
        // 3 gives 334, needing a 512 texture.
        return fk_PowerOfTwoAtLeast((width + f - 1) / f) <= maxSide &&
               fk_PowerOfTwoAtLeast((height + f - 1) / f) <= maxSide;
    };
    while (!fits(out.factor) && out.factor < std::max(width, height)) ++out.factor;
    const int f = out.factor;
    out.width = (width + f - 1) / f;
    out.height = (height + f - 1) / f;
    if (f == 1) return out;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int v = 0; v < out.height; ++v) {
        for (int u = 0; u < out.width; ++u) {
            uint64_t sum[3] = {}, alpha = 0, count = 0;
            for (int y = v * f; y < std::min(height, (v + 1) * f); ++y) {
                for (int x = u * f; x < std::min(width, (u + 1) * f); ++x) {
                    const uint8_t* t = rgba + (size_t(y) * size_t(width) + size_t(x)) * 4;
                    for (int c = 0; c < 3; ++c) sum[c] += uint64_t(t[c]) * t[3];
                    alpha += t[3];
                    ++count;
                }
            }
            uint8_t* t = &out.rgba[(size_t(v) * size_t(out.width) + size_t(u)) * 4];
            // Adding half the divisor rounds to nearest, and a wholly transparent square becomes
            // black instead of dividing by zero. An opaque red of 200 beside a transparent texel
            // gives (51000 + 127) / 255 = 200, with alpha (255 + 1) / 2 = 128.
            for (int c = 0; c < 3; ++c) t[c] = uint8_t(alpha ? (sum[c] + alpha / 2) / alpha : 0);
            t[3] = uint8_t((alpha + count / 2) / count);
        }
    }
    return out;
}
