#pragma once

#include <cstdint>
#include <vector>

// An RGBA image made small enough for a texture no wider or taller than the renderer allows:
// each texel the mean of a square of factor × factor texels of the image, so that a texel
// still covers whole texels of the image and their edges stay where they were, only fewer.
// The mean is weighted by alpha, so that a transparent texel lends no colour; a square cut by
// the image's far edge takes the mean of the texels it holds.
struct fk_FittedImage {
    int width = 0, height = 0;
    int factor = 1;  // image texels a side of one texel here
    std::vector<uint8_t> rgba;

    // The image of width × height texels (4 bytes R, G, B, A each, row by row) with the least
    // factor that leaves the power of two at least its width and its height within maxSide.
    // Only an image that does not fit is copied: with factor 1, rgba stays empty and the image
    // serves as it is.
    static fk_FittedImage fit(const uint8_t* rgba, int width, int height, int maxSide);
};

// The least power of two no less than n: Windows' own OpenGL 1.1 wants textures that size.
int fk_PowerOfTwoAtLeast(int n);
