#include "explorer/live_window/OverlayFont.h"

#include <FL/gl.h>

#include <cmath>

#include "explorer/live_window/OverlayGlyphs.h"  // generated from the font at build time

int OverlayFont::advance(bool bold) {
    return overlay_glyphs::kWidth + (bold ? 1 : 0);
}

int OverlayFont::height() {
    return overlay_glyphs::kHeight;
}

void OverlayFont::draw(const std::string& text, double x, double y, bool bold) {
    using namespace overlay_glyphs;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    // The raster position is set where it is valid, inside the view, and then moved by an
    // empty bitmap: text may start left of or below the view and still show its visible part.
    // The current colour becomes the glyphs' colour here.
    glRasterPos2i(0, 0);
    glBitmap(0, 0, 0.0f, 0.0f, float(std::floor(x + 0.5)), float(std::floor(y + 0.5)), nullptr);
    for (const char c : text) {
        const uint8_t* rows = kRows[(c >= kFirst && c <= kLast ? c : '?') - kFirst];
        // In bold, the glyph and again a pixel to its right: kWidth + 1 in all.
        if (bold) glBitmap(kWidth, kHeight, 0.0f, 0.0f, 1.0f, 0.0f, rows);
        glBitmap(kWidth, kHeight, 0.0f, 0.0f, float(kWidth), 0.0f, rows);
    }
    glPopClientAttrib();
}
