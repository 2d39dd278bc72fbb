// The picture key's PNG: read back by libpng, it holds the very pixels it was given, top row
// first, whatever the width (rows of 3 bytes a pixel, not padded).

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "explorer/live_window/PngPicture.h"

namespace {

TEST(PngPictureTest, ThePixelsReadBackAsGiven) {
    ASSERT_TRUE(pngAvailable());
    // An odd width, so that padded rows would show; every byte different.
    const int width = 3, height = 2;
    std::vector<unsigned char> rgb(size_t(width * height * 3));
    for (size_t k = 0; k < rgb.size(); ++k) rgb[k] = static_cast<unsigned char>(k * 13 + 1);
    std::string png, why;
    ASSERT_TRUE(encodePng(rgb, width, height, png, why)) << why;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    EXPECT_EQ(image.width, png_uint_32(width));
    EXPECT_EQ(image.height, png_uint_32(height));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> read(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
    EXPECT_EQ(read, rgb);

    // A picture whose bytes do not match its size is refused, not read past.
    rgb.pop_back();
    EXPECT_FALSE(encodePng(rgb, width, height, png, why));
}

}  // namespace
