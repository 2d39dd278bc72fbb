/*
 * Encodes rows of RGB bytes into a PNG held in memory, with libpng handing its output to a
 * callback that appends to a string. The result reaches the caller's string only after the whole
 * picture is written, so a failure leaves that string as it was. Without EXPLORER_HAS_PNG the same
 * functions only report that there is no library.
 */
#include "explorer/live_window/PngPicture.h"

#if EXPLORER_HAS_PNG
#if EXPLORER_FLTK_PNG
#include <FL/images/png.h>  // the libpng FLTK's own build bundles
#else
#include <png.h>
#endif

#include <csetjmp>

namespace {

void appendBytes(png_structp writer, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(writer))
        ->append(reinterpret_cast<char*>(data), length);
}

// A string needs no flushing, but with a null function libpng would use its own, which takes the
// pointer for a FILE.
void noFlush(png_structp) {}

}  // namespace

bool pngAvailable() {
    return true;
}

bool encodePng(const std::vector<unsigned char>& rgb, int width, int height, std::string& png,
               std::string& why) {
    // Rows are later read by offset alone, so the size must match exactly: 2 by 2 pixels need 12
    // bytes.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) {
        why = "no picture";
        return false;
    }
    png_structp writer = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // Null if either creation failed, so one test covers both.
    png_infop info = writer != nullptr ? png_create_info_struct(writer) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&writer, nullptr);
        why = "out of memory";
        return false;
    }
    // Declared before the setjmp, so that it is still alive after a jump back and is destroyed
    // normally.
    std::string bytes;
    // libpng reports its errors by a long jump back here; nothing below needs unwinding.
    if (setjmp(png_jmpbuf(writer))) {
        png_destroy_write_struct(&writer, &info);
        why = "libpng could not encode it";
        return false;
    }
    png_set_write_fn(writer, &bytes, appendBytes, noFlush);
    png_set_IHDR(writer, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(writer, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(writer, rgb.data() + size_t(y) * size_t(width) * 3);
    }
    png_write_end(writer, nullptr);
    png_destroy_write_struct(&writer, &info);
    png = std::move(bytes);
    return true;
}

#else

bool pngAvailable() {
    return false;
}

bool encodePng(const std::vector<unsigned char>&, int, int, std::string&, std::string& why) {
    why = "this build has no PNG library";
    return false;
}

#endif
