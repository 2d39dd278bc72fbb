#include "explorer/live_window/OverlayFont.h"

#include <FL/gl.h>

#include <cmath>
#include <vector>

#include "explorer/live_window/OverlayGlyphs.h"  // generated from the font at build time

namespace {

using namespace overlay_glyphs;

// The glyphs side by side in rows of 16, in a texture whose sides are powers of two (as
// Windows' own OpenGL 1.1 wants); above them the same in bold, a pixel wider, so that a bold
// glyph is one quad, not two.
constexpr int kColumns = 16;
constexpr int kGlyphs = kLast - kFirst + 1;
constexpr int kAtlasRows = (kGlyphs + kColumns - 1) / kColumns;
constexpr int kBoldWidth = kWidth + 1;
constexpr int kBoldBottom = kAtlasRows * kHeight;  // the bold glyphs' first row

constexpr int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

constexpr int kAtlasWidth = powerOfTwoAtLeast(kColumns * kBoldWidth);
constexpr int kAtlasHeight = powerOfTwoAtLeast(2 * kAtlasRows * kHeight);

int glyphIndex(char c) {
    return (c >= kFirst && c <= kLast ? c : '?') - kFirst;
}

}  // namespace

int OverlayFont::advance(bool bold) {
    return kWidth + (bold ? 1 : 0);
}

int OverlayFont::height() {
    return kHeight;
}

void OverlayFont::makeTexture() {
    // Alpha only: the quads take the current colour, the alpha test keeps the glyph's pixels.
    std::vector<GLubyte> alpha(size_t(kAtlasWidth) * kAtlasHeight, 0);
    for (int g = 0; g < kGlyphs; ++g) {
        const int left = (g % kColumns) * kWidth, bottom = (g / kColumns) * kHeight;
        const int boldLeft = (g % kColumns) * kBoldWidth, boldBottom = kBoldBottom + bottom;
        for (int r = 0; r < kHeight; ++r) {
            for (int c = 0; c < kWidth; ++c) {
                const uint8_t bits = kRows[g][r * kRowBytes + c / 8];
                if (bits & (0x80 >> (c % 8))) {
                    alpha[size_t(bottom + r) * kAtlasWidth + size_t(left + c)] = 0xff;
                    // Bold: the glyph and again a pixel to its right.
                    uint8_t* bold =
                        &alpha[size_t(boldBottom + r) * kAtlasWidth + size_t(boldLeft + c)];
                    bold[0] = bold[1] = 0xff;
                }
            }
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, kAtlasWidth, kAtlasHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, alpha.data());
    glPopClientAttrib();
    texture_ = name;
}

void OverlayFont::begin() {
    if (texture_ == 0) makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.5f);
    glBegin(GL_QUADS);
}

void OverlayFont::put(const std::string& text, double x, double y, bool bold) {
    // Whole pixels, so that each pixel's centre samples the middle of its texel.
    const int left = int(std::floor(x + 0.5)), bottom = int(std::floor(y + 0.5));
    const int step = advance(bold), width = bold ? kBoldWidth : kWidth;
    for (size_t k = 0; k < text.size(); ++k) {
        const int g = glyphIndex(text[k]);
        const float s0 = float((g % kColumns) * width) / kAtlasWidth;
        const float t0 = float((bold ? kBoldBottom : 0) + (g / kColumns) * kHeight) / kAtlasHeight;
        const float s1 = s0 + float(width) / kAtlasWidth, t1 = t0 + float(kHeight) / kAtlasHeight;
        const int x0 = left + int(k) * step, x1 = x0 + width;
        const int y0 = bottom, y1 = bottom + kHeight;
        glTexCoord2f(s0, t0);
        glVertex2i(x0, y0);
        glTexCoord2f(s1, t0);
        glVertex2i(x1, y0);
        glTexCoord2f(s1, t1);
        glVertex2i(x1, y1);
        glTexCoord2f(s0, t1);
        glVertex2i(x0, y1);
    }
}

void OverlayFont::end() {
    glEnd();
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
}

void OverlayFont::draw(const std::string& text, double x, double y, bool bold) {
    begin();
    put(text, x, y, bold);
    end();
}
