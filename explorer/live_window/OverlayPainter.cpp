/*
 * Paints the live view's overlay on top of the rendered scene. The distance numbers come first,
 * placed by projecting floor points through the scene's camera, and then the panels in plain pixel
 * coordinates. Projection does its matrix work on the CPU, so the numbers can be placed while a
 * batch of glyphs is open. The status line is painted before the messages because its height is
 * where they start. Text goes through the one shared font, whose texture belongs to the current
 * context.
 */
#include "explorer/live_window/OverlayPainter.h"

#include <FL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "explorer/live_pass/ExplorerKeys.h"
#include "explorer/live_pass/FieldImage.h"
#include "explorer/live_pass/Race.h"
#include "explorer/live_window/OverlayFont.h"
#include "kit/fk_Scene.h"
#include "world/World.h"

namespace {

// Space in pixels between a panel's edge and its text. Halves and quarters of it serve where less
// room is wanted.
constexpr int kMarginPx = 8;
// A line of text: a character's cell and a pixel above and below it.
const int kLineHeight = OverlayFont::height() + 2;

// The camera's projection of a floor point, in pixels from the bottom-left corner.
struct Projection {
    // Copies of the matrices in the column order of OpenGL, as gluProject and gluUnProject take
    // them.
    GLdouble model[16], projection[16];
    GLint viewport[4];

    // Borrows OpenGL's matrix stacks to compute the two matrices, reads them back and pops, so the
    // current matrices stay as they were. The matrix mode is left at GL_MODELVIEW.
    Projection(const fk_Model& camera, int width, int height) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        gluPerspective(fk_Scene::fieldOfViewY(width, height) * 180.0 / M_PI,
                       double(width) / double(height > 0 ? height : 1), fk_Scene::kNear,
                       fk_Scene::kFar);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        const fk_Vector e = camera.getPosition(), d = camera.getVec(), u = camera.getUpvec();
        gluLookAt(e.x, e.y, e.z, e.x + d.x, e.y + d.y, e.z + d.z, u.x, u.y, u.z);
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glPopMatrix();
        viewport[0] = viewport[1] = 0;
        viewport[2] = width;
        viewport[3] = height;
    }

    // False behind the camera.
    bool project(double x, double z, double* px, double* py, double y = 0.0) const {
        GLdouble wx, wy, wz;
        // Fails only where the perspective division has no result. Most points behind the camera
        // pass this and are caught by the depth test below.
        if (!gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz)) return false;
        *px = wx;
        *py = wy;
        // Depth runs from 0 at the near plane to 1 at the far one. A point behind the camera comes
        // out above 1, one just in front of it but before the near plane below 0. The outputs are
        // already written when this returns false.
        return wz > 0.0 && wz < 1.0;
    }

    // Where the line of sight through pixel (px, py) meets the floor; false if it does not.
    bool floorAt(double px, double py, double* x, double* z) const {
        // The ends of the line of sight through the pixel: a on the near plane, b on the far
        // plane.
        GLdouble a[3], b[3];
        if (!gluUnProject(px, py, 0.0, model, projection, viewport, &a[0], &a[1], &a[2]) ||
            !gluUnProject(px, py, 1.0, model, projection, viewport, &b[0], &b[1], &b[2])) {
            return false;
        }
        // The floor is y = 0, so the segment crosses it only when its ends lie on different sides.
        // This also keeps the division below from being by zero, and makes a floor beyond the far
        // plane count as missed.
        if ((a[1] > 0.0) == (b[1] > 0.0)) return false;
        // The share of the way from a to b at which the height reaches zero: with a at height 3
        // and b at height -1 it is 3 / 4.
        const double t = a[1] / (a[1] - b[1]);
        *x = a[0] + t * (b[0] - a[0]);
        *z = a[2] + t * (b[2] - a[2]);
        return true;
    }
};

// Pixels from the bottom-left corner, one unit each.
void pixelCoordinates(int width, int height) {
    // Replaces both matrices without saving them, so the scene's own are gone afterwards.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

// A mostly opaque dark box behind text. It leaves its own dark colour current, so a caller sets
// the text's colour after this call, not before.
void panel(int x, int y, int w, int h) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.1f, 0.1f, 0.12f, 0.8f);
    glRecti(x, y, x + w, y + h);
    glDisable(GL_BLEND);
}

}  // namespace

void OverlayPainter::paint(const ExplorerOverlay& overlay, int width, int height) {
    // Saves the enables, the current colour and the blend and alpha functions, which the painting
    // below changes freely. Matrices and the bound texture are not among them: after paint() the
    // pixel coordinates stay loaded.
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    if (overlay.numbers && overlay.camera != nullptr && overlay.grid.cells() != nullptr) {
        paintNumbers(overlay, width, height);
    }
    pixelCoordinates(width, height);
    // The status line is painted while this argument is evaluated, and its height, 0 without one,
    // becomes the messages' bottom edge.
    paintMessages(overlay, width, paintStatusLine(overlay, width));
    // The help panel hangs from the top across nearly the whole width, so the mark and the
    // searches in the top corners give way to it.
    if (overlay.unsaved && !overlay.help) paintUnsaved(height);
    if (!overlay.searches.empty() && !overlay.help) paintSearches(overlay, width, height);
    if (overlay.help) paintHelp(width, height);
    glPopAttrib();
}

// Narrows the grid to the cells in view, then numbers those that are large enough on screen and
// not behind a ball's disc.
void OverlayPainter::paintNumbers(const ExplorerOverlay& overlay, int width, int height) {
    const Projection camera(*overlay.camera, width, height);
    const ConstGridView grid = overlay.grid;
    const GridGeometry& g = grid.geometry();
    const int32_t n = g.cellsPerSide;

    // The cells in view: those under the screen's corners and between, when every corner
    // looks at the floor; else all.
    int32_t lo[2] = {0, 0}, hi[2] = {n - 1, n - 1};
    // Where the four corners' lines of sight meet the floor. The loop stops at the first corner
    // that misses, so these are complete only while seen is true.
    double xs[4], zs[4];
    bool seen = true;
    for (int c = 0; c < 4 && seen; ++c) {
        seen = camera.floorAt(c % 2 ? width : 0, c / 2 ? height : 0, &xs[c], &zs[c]);
    }
    if (seen) {
        // Index 0 is x with the cells' i, index 1 is z with their j.
        const double* const along[2] = {xs, zs};
        for (int a = 0; a < 2; ++a) {
            const auto [mn, mx] = std::minmax_element(along[a], along[a] + 4);
            // Cell indices of the extremes, widened by a cell on either side. With a half width of
            // 10 and cells of 1, x from -3.5 to 4.2 gives cells 6 to 14, widened to 5 to 15. They
            // stay doubles until clamped to the grid, so a corner that meets the floor very far
            // away cannot overflow the cast.
            const double from = std::floor((*mn + g.halfWidth()) / g.cellSize) - 1.0;
            const double to = std::floor((*mx + g.halfWidth()) / g.cellSize) + 1.0;
            if (to < 0.0 || from > n - 1.0) return;  // the floor is out of view
            lo[a] = int32_t(std::max(0.0, from));
            hi[a] = int32_t(std::min(n - 1.0, to));
        }
    }
    // Over the limit no number is drawn at all, rather than some: 128 by 128 cells just pass, 129
    // by 128 do not.
    if (long(hi[0] - lo[0] + 1) * long(hi[1] - lo[1] + 1) > kMostNumberedCells) return;

    // The balls as the camera shows them, a disc each: a number over one would hide it.
    struct Disc {
        double x, y, r;
    };
    // A ball whose centre or rim falls outside the depth range gets no disc and hides no number.
    std::vector<Disc> balls;
    const fk_Vector up = overlay.camera->getUpvec();
    for (const fk_Vector& b : overlay.balls) {
        const double r = World::kBallRadius * Race::kBallScale;
        const fk_Vector rim = b + r * up;  // square to the line of sight
        Disc d{};
        double rx, ry;
        if (camera.project(b.x, b.z, &d.x, &d.y, b.y) &&
            camera.project(rim.x, rim.z, &rx, &ry, rim.y)) {
            // The radius on screen is the distance from the projected centre to the projected rim,
            // and a pixel more to keep numbers clear of the edge.
            d.r = std::hypot(rx - d.x, ry - d.y) + 1.0;
            balls.push_back(d);
        }
    }

    // Must come before begin(): matrices cannot be changed while a batch of quads is open.
    pixelCoordinates(width, height);
    const int32_t farthest = overlay.farthest;
    char digits[16];
    // One batch for all the numbers. Until end() the loop may only change the colour and put text,
    // and must skip cells with continue, not return, or the batch would stay open.
    font_.begin();
    for (int32_t j = lo[1]; j <= hi[1]; ++j) {
        for (int32_t i = lo[0]; i <= hi[0]; ++i) {
            const GridCell& cell = grid.at(i, j);
            // A negative distance, or one greater than overlay.reached, gets no number.
            if (cell.blocked || cell.distance < 0 || cell.distance > overlay.reached) continue;
            const fk_Vector c = g.cellCenter(i, j);
            double px, py, qx, qy;
            if (!camera.project(c.x, c.z, &px, &py) || px < 0 || py < 0 || px > width ||
                py > height || !camera.project(c.x + g.cellSize, c.z, &qx, &qy)) {
                continue;
            }
            // The cell's size on screen, measured to the point one cell further along x. That
            // point may lie beyond the grid's edge, as it is only projected.
            const double side = std::hypot(qx - px, qy - py);
            std::snprintf(digits, sizeof digits, "%d",
                          printedDistance(cell.distance, overlay.unit));
            // Hides the window's width of the same name from here to the end of the loop's body.
            const double width = OverlayFont::width(digits, true);
            // The number needs two pixels free on either side. With bold characters of 7 pixels,
            // three digits take 21 and need a cell of 25, while two digits need just the 18 of
            // kMinCellPx.
            if (side < kMinCellPx || side < width + 4.0) continue;
            const double halfW = width / 2.0, halfH = OverlayFont::height() / 2.0;
            const bool underBall = std::any_of(balls.begin(), balls.end(), [&](const Disc& d) {
                // From the disc's centre to the nearest point of the number's box.
                const double dx = std::max(0.0, std::fabs(d.x - px) - halfW);
                // Zero when the centre is level with the box. A centre 20 pixels to the right of a
                // box with a half width of 7 gives dx = 13 and dy = 0, so a disc of radius 15
                // covers it: 169 < 225.
                const double dy = std::max(0.0, std::fabs(d.y - py) - halfH);
                return dx * dx + dy * dy < d.r * d.r;
            });
            if (underBall) continue;
            // Dark figures on the light end of the shading, light ones on the dark end.
            const bool dark = shadeOfDistance(cell.distance, farthest) > 0x909090;
            if (dark) {
                glColor3f(0.12f, 0.12f, 0.14f);
            } else {
                glColor3f(0.96f, 0.96f, 0.94f);
            }
            font_.put(digits, px - width / 2.0, py - OverlayFont::height() / 2.0, true);
        }
    }
    font_.end();
}

// The added pixel is the one kLineHeight keeps free below the cell. Each call opens and closes its
// own batch, so callers may draw rectangles between lines.
void OverlayPainter::textLine(const std::string& text, double x, double y) {
    font_.draw(text, x, y + 1.0);
}

std::vector<std::string> OverlayPainter::wrap(const std::string& text, double width) {
    std::vector<std::string> lines;
    std::string rest = text;
    while (!rest.empty()) {
        size_t fits = rest.size();
        // At least one character a line, however narrow the window, so that each round shortens
        // the rest and the loop ends.
        fits = std::min(fits, size_t(std::max(1.0, std::floor(width / OverlayFont::advance()))));
        if (fits < rest.size()) {
            // The search includes the character just after the last that fits, so a word that
            // exactly fills the line stays whole: with room for 5, "hello world" splits into
            // "hello" and "world". A space at the very start is no break, as the line would be
            // empty. Without a usable space the word itself is cut.
            const size_t space = rest.rfind(' ', fits);
            if (space != std::string::npos && space > 0) fits = space;
        }
        lines.push_back(rest.substr(0, fits));
        rest.erase(0, fits);
        // Drops only the one space the line was broken at. Further spaces start the next line.
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    }
    return lines;
}

int OverlayPainter::paintStatusLine(const ExplorerOverlay& overlay, int width) {
    if (overlay.statusLine.empty()) return 0;
    const int lineHeight = kLineHeight + kMarginPx / 2;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.05f, 0.05f, 0.07f, 0.85f);
    glRecti(0, 0, width, lineHeight);
    glDisable(GL_BLEND);
    // Clamped at zero before the cast, since a window narrower than the margins gives a negative
    // number.
    const size_t fits = size_t(std::max(0.0, (width - 2.0 * kMarginPx) / OverlayFont::advance()));
    glColor3f(0.82f, 0.84f, 0.86f);
    textLine(overlay.statusLine.substr(0, fits), kMarginPx, kMarginPx / 4);
    return lineHeight;
}

void OverlayPainter::paintMessages(const ExplorerOverlay& overlay, int width, int bottom) {
    struct Message {
        const std::string* text;
        float r, g, b;
    };
    // Pale amber for the file's problem, the change on disk and the recovery file (warnings,
    // not walls), pale cyan for what a save did.
    const Message messages[] = {{&overlay.problem, 1.0f, 0.85f, 0.55f},
                                {&overlay.notice, 1.0f, 0.85f, 0.55f},
                                {&overlay.recovery, 1.0f, 0.85f, 0.55f},
                                {&overlay.status, 0.8f, 0.93f, 0.95f}};
    // Each line keeps a pointer to its message for the colour. An empty message wraps to no lines
    // and so takes no room.
    std::vector<std::pair<const Message*, std::string>> lines;
    for (const Message& m : messages) {
        for (const std::string& line : wrap(*m.text, width - 2.0 * kMarginPx)) {
            lines.emplace_back(&m, line);
        }
    }
    if (lines.empty()) return;
    const int boxHeight = int(lines.size()) * kLineHeight + 2 * kMarginPx;
    panel(0, bottom, width, boxHeight);
    // Lines run downwards from the top of the box in the order of the array, so the problem stands
    // highest and the status lowest.
    int y = bottom + boxHeight - kMarginPx - kLineHeight;
    for (const auto& [m, line] : lines) {
        glColor3f(m->r, m->g, m->b);
        textLine(line, kMarginPx, y);
        y -= kLineHeight;
    }
}

void OverlayPainter::paintUnsaved(int height) {
    const std::string text = "edited - Ctrl+S saves";
    panel(0, height - kLineHeight - kMarginPx, int(OverlayFont::width(text)) + 2 * kMarginPx,
          kLineHeight + kMarginPx);
    glColor3f(0.95f, 0.95f, 0.95f);
    textLine(text, kMarginPx, height - kLineHeight - kMarginPx / 2);
}

void OverlayPainter::paintSearches(const ExplorerOverlay& overlay, int width, int height) {
    // A square of each method's colour before its line, as a key to the paths on the floor.
    const int swatch = OverlayFont::height() - 4;
    double textWidth = 0.0;
    for (const ExplorerOverlay::PanelLine& line : overlay.searches) {
        textWidth = std::max(textWidth, OverlayFont::width(line.text));
    }
    // Three margins: before the square, between it and the text, and after the text.
    const int boxWidth = int(textWidth) + swatch + 3 * kMarginPx;
    const int boxHeight = int(overlay.searches.size()) * kLineHeight + 2 * kMarginPx;
    const int left = width - boxWidth - kMarginPx;
    panel(left, height - kMarginPx - boxHeight, boxWidth, boxHeight);
    int y = height - 2 * kMarginPx - kLineHeight;
    for (const ExplorerOverlay::PanelLine& line : overlay.searches) {
        if (line.swatch) {
            const uint32_t c = *line.swatch;
            // The colour is packed as 0xRRGGBB, and each cast keeps the low byte: 0x336699 gives
            // 0x33, 0x66 and 0x99.
            glColor3ub(GLubyte(c >> 16), GLubyte(c >> 8), GLubyte(c));
            glRecti(left + kMarginPx, y + 3, left + kMarginPx + swatch, y + 3 + swatch);
            glColor3f(0.95f, 0.95f, 0.95f);
        } else {
            glColor3f(0.85f, 0.92f, 0.95f);
        }
        // The text starts at the same column with or without a square, so the lines stay aligned.
        textLine(line.text, left + 2 * kMarginPx + swatch, y);
        y -= kLineHeight;
    }
}

void OverlayPainter::paintHelp(int width, int height) {
    // Built at the first call and kept, as is the title below.
    static const std::vector<ControlRow> rows = controlRows();
    double controlWidth = 0.0;
    for (const ControlRow& row : rows)
        controlWidth = std::max(controlWidth, OverlayFont::width(row.control));
    // One line more than the rows, for the title.
    const int boxHeight = int(rows.size() + 1) * kLineHeight + 2 * kMarginPx;
    const int top = height - kMarginPx;
    panel(kMarginPx, top - boxHeight, width - 2 * kMarginPx, boxHeight);
    int y = top - kMarginPx - kLineHeight;
    glColor3f(1.0f, 1.0f, 1.0f);
    static const std::string title =
        "Keys and mouse (" + keysFor(ExplorerKey::kHelp) + " hides this)";
    textLine(title, 2.0 * kMarginPx, y);
    y -= kLineHeight;
    for (const ControlRow& row : rows) {
        glColor3f(0.85f, 0.92f, 0.95f);
        textLine(row.control, 2.0 * kMarginPx, y);
        glColor3f(0.95f, 0.95f, 0.95f);
        // The second column starts two margins after the widest control.
        textLine(row.does, 4.0 * kMarginPx + controlWidth, y);
        y -= kLineHeight;
    }
}
