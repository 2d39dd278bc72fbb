#pragma once

#include <string>

// The overlay's text in one bitmap font built into the program (Terminus 6 x 12, taken at
// build time from Debian's console fonts), so that it is the same pixel for pixel on every
// platform, whatever fonts the system has. Every character advances by the same width.
//
// The glyphs are drawn from one small texture holding them all, a textured quad each: a
// software renderer draws such quads far faster than a bitmap a glyph, and the pixels set are
// the same.
class OverlayFont {
  public:
    // Pixels from one character to the next (one more in bold, whose strokes are a pixel
    // wider), and the height of a character's cell.
    static int advance(bool bold = false);
    static int height();
    static double width(const std::string& text, bool bold = false) {
        return double(advance(bold)) * double(text.size());
    }

    // The glyphs' texture belongs to the context it was made in: after the window made a new
    // context, it is made again at the next draw.
    void forget() { texture_ = 0; }

    // Draws the text in the current colour into the current OpenGL context, whose projection
    // maps one unit to a pixel from the bottom-left corner, the first character's cell with its
    // bottom-left corner at (x, y), rounded to whole pixels. Bold is each glyph struck twice, a
    // pixel apart. A character the font lacks shows as '?'. Leaves texturing and the alpha
    // test off, and the glyphs' texture bound.
    void draw(const std::string& text, double x, double y, bool bold = false);

    // Many texts in one batch, as a software renderer draws them fastest: begin(), then put()
    // each text as draw() would (glColor may change between them, nothing else), then end().
    void begin();
    void put(const std::string& text, double x, double y, bool bold = false);
    void end();

  private:
    void makeTexture();

    unsigned texture_ = 0;
};
