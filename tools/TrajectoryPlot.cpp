/*
 * Turns a recorded set of trajectories into one SVG document held in a string. The drawing helpers
 * append elements to a shared stream and keep no state of their own. World positions reach the
 * picture through plotPoint, while titles, legend and caption are placed straight in pixels from
 * the layout constants. SVG paints in document order, so the sequence of calls in trajectorySvg
 * decides what covers what: floor and grid lowest, then walls, balls and distances, with the paths
 * above them.
 */
#include "tools/TrajectoryPlot.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/GridMap.h"

namespace {

constexpr double kScale = 15.0;  // pixels per world unit
constexpr double kLeft = 70.0;   // picture x of world x = -20
constexpr double kTop = 110.0;   // picture y of world z = -20
// The grid covers the floor.
constexpr double kHalfFloor = kDemoGeometry.halfWidth();
// With a half width of 20 the side is 2 * 20 * 15 = 600 pixels. The floor then ends at x = 670 and
// leaves the same 70 pixel margin on the right of the 740 wide picture as on the left. A larger
// floor or scale needs kWidth and kHeight raised by hand, since they are not derived from it.
constexpr double kSide = 2.0 * kHalfFloor * kScale;  // the floor's side in pixels
constexpr double kBottom = kTop + kSide;
constexpr double kCellPx = kCellSize * kScale;
// The legend and the caption hang from this value. For a 600 pixel floor it is 110 + 600 + 42 =
// 752, and the last caption line lands at 752 + 124 + 40 = 916, just inside kHeight.
constexpr double kLegendTop = kBottom + 42;
constexpr double kWidth = 740.0;
constexpr double kHeight = 930.0;

const char* const kFont = "DejaVu Sans, Verdana, Arial, sans-serif";
const char* const kSeekColour = "#e07b00";
const char* const kDescentColour = "#7b3fa8";
const char* const kWallColour = "#b3261e";
const char* const kStartColour = "#2e8540";
const char* const kGoalColour = "#1f4fbf";
// Solid tints rather than opacity, which ImageMagick's own SVG renderer ignores.
const char* const kStartTint = "#bcd5b5";
const char* const kGoalTint = "#aec3ee";
const char* const kHatchColour = "#e59a93";
const char* const kFloorColour = "#f3ead3";
const char* const kGoalCellColour = "#d5e1f5";
// Shared by the distances on the map and the sample digit in the legend, so the two look alike.
const char* const kNumberStyle = "font-size=\"17\" fill=\"#8a7c5c\" text-anchor=\"middle\"";

// Two decimals: a hundredth of a pixel is far below anything visible.
std::string num(double v) {
    char buffer[32];
    // snprintf stops at the buffer's size, so a huge value is cut short instead of overrunning it.
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// A number for a reader, with a typographic minus.
std::string withMinus(std::string s) {
    // Only for text that people read. Coordinates inside SVG attributes must keep the ASCII hyphen
    // that num gives, because a number with U+2212 does not parse.
    if (!s.empty() && s[0] == '-') s.replace(0, 1, "\u2212");
    return s;
}

std::string coordinate(double v) {
    return withMinus(num(v));
}

std::string where(const fk_Vector& p) {
    return "(" + coordinate(p.x) + ", " + coordinate(p.z) + ")";
}

// The point (x, y) is on the text's baseline, not its middle, which is why callers add a few
// pixels to y to centre a label. Both s and attributes go out unescaped, so they must already be
// valid XML: a bare & or < would break the document.
void text(std::ostream& out, double x, double y, const std::string& s, const char* attributes) {
    out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" " << attributes << ">" << s
        << "</text>\n";
}

void polyline(std::ostream& out, const char* id, const std::vector<fk_Vector>& path,
              const char* colour) {
    out << "<polyline id=\"" << id << "\" fill=\"none\" stroke=\"" << colour
        << "\" stroke-width=\"3\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"";
    for (size_t k = 0; k < path.size(); ++k) {
        const PlotPoint q = plotPoint(path[k]);
        // The separator goes before each point but the first. An empty path leaves the points list
        // empty, which draws nothing.
        out << (k ? " " : "") << num(q.x) << ',' << num(q.y);
    }
    out << "\"/>\n";
}

// The end of a path: a dot in the path's colour with a white rim.
void endMark(std::ostream& out, const fk_Vector& p, const char* colour) {
    const PlotPoint q = plotPoint(p);
    out << "<circle cx=\"" << num(q.x) << "\" cy=\"" << num(q.y) << "\" r=\"6\" fill=\"" << colour
        << "\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n";
}

// The radius is in pixels, so a world radius has to be multiplied by kScale first.
void ball(std::ostream& out, const PlotPoint& q, double radiusPx, const char* fill,
          const char* colour) {
    out << "<circle cx=\"" << num(q.x) << "\" cy=\"" << num(q.y) << "\" r=\"" << num(radiusPx)
        << "\" fill=\"" << fill << "\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n";
}

// Diagonal stripes over a square of side `side` with its top-left corner at (x, y).
void hatch(std::ostream& out, double x, double y, double side, const char* colour) {
    // For a side of 24 the stripes lie at c = 6, 12, ... 42. k = 0 and k = 8 are left out because
    // they would shrink to a single point in a corner.
    for (int k = 1; k < 8; ++k) {
        const double c = k * side / 4.0;  // the stripe u + v = c, u rightward, v downward
        // Clips the stripe to the square, as v = c - u must also stay between 0 and side. With
        // side 24 and c = 36, u runs from 12 to 24, so the line goes from (12, 24) to (24, 12).
        const double u0 = std::max(0.0, c - side), u1 = std::min(side, c);
        out << "<line x1=\"" << num(x + u0) << "\" y1=\"" << num(y + c - u0) << "\" x2=\""
            << num(x + u1) << "\" y2=\"" << num(y + c - u1) << "\" stroke=\"" << colour
            << "\" stroke-width=\"1.5\"/>\n";
    }
}

// Calls visit(cell, centre in the picture) for every cell, line by line as the console prints.
template <class Visit>
void forEachCell(const GridMap& map, Visit visit) {
    for (int32_t j = 0; j < kGridSize; ++j) {
        for (int32_t i = 0; i < kGridSize; ++i) visit(map.at(i, j), plotPoint(cellCenter(i, j)));
    }
}

void heading(std::ostream& out) {
    // No stroke unless asked for: ImageMagick's own SVG renderer outlines shapes otherwise.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" viewBox=\"0 0 " << kWidth << ' ' << kHeight << "\" font-family=\""
        << kFont << "\" stroke=\"none\">\n"
        << "<rect width=\"" << kWidth << "\" height=\"" << kHeight << "\" fill=\"#f6f6f4\"/>\n";

    text(out, kWidth / 2, 40, "Two ways to the goal: seek it, or descend the distance map",
         "font-size=\"21\" font-weight=\"bold\" fill=\"#222222\" text-anchor=\"middle\"");
    text(out, kWidth / 2, 66,
         "The start ball's position pass by pass, seen from above (+x right, +z down)",
         "font-size=\"14\" fill=\"#555555\" text-anchor=\"middle\"");
}

// Floor, goal cell and grid lines.
void floorAndGrid(std::ostream& out, const GridMap& map) {
    out << "<rect x=\"" << num(kLeft) << "\" y=\"" << num(kTop) << "\" width=\"" << num(kSide)
        << "\" height=\"" << num(kSide) << "\" fill=\"" << kFloorColour << "\"/>\n";
    forEachCell(map, [&](const GridCell& cell, const PlotPoint& c) {
        // Distance 0 marks the goal cell. Blocked cells are ruled out first, so what their
        // distance field holds does not matter.
        if (cell.blocked || cell.distance != 0) return;
        out << "<rect x=\"" << num(c.x - kCellPx / 2) << "\" y=\"" << num(c.y - kCellPx / 2)
            << "\" width=\"" << num(kCellPx) << "\" height=\"" << num(kCellPx) << "\" fill=\""
            << kGoalCellColour << "\"/>\n";
    });
    // Runs up to and including kGridSize, because n cells have n + 1 edges.
    for (int k = 0; k <= kGridSize; ++k) {
        const double at = k * kCellPx;
        out << "<line x1=\"" << num(kLeft + at) << "\" y1=\"" << num(kTop) << "\" x2=\""
            << num(kLeft + at) << "\" y2=\"" << num(kBottom)
            << "\" stroke=\"#d6cbad\" stroke-width=\"1\"/>\n"
            << "<line x1=\"" << num(kLeft) << "\" y1=\"" << num(kTop + at) << "\" x2=\""
            << num(kLeft + kSide) << "\" y2=\"" << num(kTop + at)
            << "\" stroke=\"#d6cbad\" stroke-width=\"1\"/>\n";
        // The cast drops any fraction, so labels are exact only while the grid lines fall on whole
        // world units. With a half width of 20 the first label is -20.
        const std::string label = withMinus(std::to_string(int(-kHalfFloor + k * kCellSize)));
        text(out, kLeft + at, kTop - 10, label,
             "font-size=\"12\" fill=\"#777777\" text-anchor=\"middle\"");
        text(out, kLeft - 10, kTop + at + 4, label,
             "font-size=\"12\" fill=\"#777777\" text-anchor=\"end\"");
    }
    text(out, kLeft + kSide + 24, kTop - 10, "x \u2192",
         "font-size=\"13\" font-weight=\"bold\" fill=\"#555555\"");
    text(out, kLeft - 10, kBottom + 22, "z \u2193",
         "font-size=\"13\" font-weight=\"bold\" fill=\"#555555\" text-anchor=\"end\"");
}

// The walls as their real rectangles; the cells they block striped over them.
void walls(std::ostream& out, const Trajectories& t) {
    PlotPoint wallCentre[2];
    // Walls 0 and 1 are read without a size check, so t.walls must hold at least two outlines.
    for (int k = 0; k < 2; ++k) {
        out << "<polygon fill=\"" << kWallColour << "\" points=\"";
        for (int c = 0; c < 4; ++c) {
            const PlotPoint q = plotPoint(t.walls[k][c]);
            out << (c ? " " : "") << num(q.x) << ',' << num(q.y);
            // The mean of the four corners is the centre of the rectangle, however the wall is
            // turned. It is kept for the labels below.
            wallCentre[k].x += q.x / 4, wallCentre[k].y += q.y / 4;
        }
        out << "\"/>\n";
    }
    forEachCell(t.map, [&](const GridCell& cell, const PlotPoint& c) {
        // The visitor gets the cell's centre but hatch wants the top-left corner, hence the half
        // cell shift.
        if (cell.blocked) hatch(out, c.x - kCellPx / 2, c.y - kCellPx / 2, kCellPx, kHatchColour);
    });
    // A second loop, so that the name plates lie over the stripes as well as over the walls.
    for (int k = 0; k < 2; ++k) {
        const std::string name = "wall " + std::to_string(k);
        const PlotPoint& c = wallCentre[k];
        out << "<rect x=\"" << num(c.x - 30) << "\" y=\"" << num(c.y - 12)
            << "\" width=\"60\" height=\"22\" rx=\"4\" fill=\"" << kWallColour << "\"/>\n";
        text(out, c.x, c.y + 5, name,
             "font-size=\"14\" font-weight=\"bold\" fill=\"#ffffff\" text-anchor=\"middle\"");
    }
}

// The balls, then the distance of every free cell on top.
void ballsAndDistances(std::ostream& out, const Trajectories& t) {
    ball(out, plotPoint(t.start), t.ballRadius * kScale, kStartTint, kStartColour);
    ball(out, plotPoint(t.goal), t.ballRadius * kScale, kGoalTint, kGoalColour);
    forEachCell(t.map, [&](const GridCell& cell, const PlotPoint& c) {
        // The 6 pixels lower the baseline so that the digits sit around the cell's centre.
        if (!cell.blocked) text(out, c.x, c.y + 6, std::to_string(cell.distance), kNumberStyle);
    });
}

// Both paths with their ends marked, then the floor's frame over them.
void paths(std::ostream& out, const Trajectories& t) {
    // The descent is drawn second and covers the seek path where the two coincide, as at their
    // common start.
    polyline(out, "seek-path", t.seek, kSeekColour);
    polyline(out, "descent-path", t.descent, kDescentColour);
    // An empty path has no last point, and back() on an empty vector is undefined.
    if (!t.seek.empty()) {
        endMark(out, t.seek.back(), kSeekColour);
        const PlotPoint q = plotPoint(t.seek.back());
        // Between the path and the wall it is pressed against.
        text(out, q.x - 10, q.y + 20, "stuck at " + where(t.seek.back()),
             "font-size=\"13\" font-weight=\"bold\" fill=\"#a35900\" text-anchor=\"end\"");
    }
    if (!t.descent.empty()) {
        endMark(out, t.descent.back(), kDescentColour);
        const PlotPoint q = plotPoint(t.descent.back());
        text(out, q.x - 10, q.y + 26, "in the goal cell at " + where(t.descent.back()),
             "font-size=\"13\" font-weight=\"bold\" fill=\"#5a2d7c\" text-anchor=\"end\"");
    }
    // Unfilled, so it hides nothing drawn before it.
    out << "<rect x=\"" << num(kLeft) << "\" y=\"" << num(kTop) << "\" width=\"" << num(kSide)
        << "\" height=\"" << num(kSide) << "\" fill=\"none\" stroke=\"#8a7c5c\""
        << " stroke-width=\"1.5\"/>\n";
}

// Legend: two columns under the floor.
void legend(std::ostream& out) {
    const double column[2] = {kLeft + 10, kLeft + 380};
    const char* const itemStyle = "font-size=\"14\" fill=\"#333333\"";
    // In these helpers x is the left edge of the item and y the baseline of its label. Samples are
    // centred on (x + 17, y - 5), about the middle of the text, so that the different kinds line
    // up in a column.
    auto lineItem = [&](double x, double y, const char* colour, const std::string& label) {
        out << "<line x1=\"" << num(x) << "\" y1=\"" << num(y - 5) << "\" x2=\"" << num(x + 34)
            << "\" y2=\"" << num(y - 5) << "\" stroke=\"" << colour
            << "\" stroke-width=\"3\" stroke-linecap=\"round\"/>\n";
        text(out, x + 46, y, label, itemStyle);
    };
    auto boxItem = [&](double x, double y, bool striped, const std::string& label) {
        out << "<rect x=\"" << num(x + 5) << "\" y=\"" << num(y - 17) << "\" width=\"24\""
            << " height=\"24\" fill=\"" << kWallColour << "\"/>\n";
        if (striped) hatch(out, x + 5, y - 17, 24, kHatchColour);
        text(out, x + 46, y, label, itemStyle);
    };
    auto circleItem = [&](double x, double y, const char* tint, const char* colour,
                          const std::string& label) {
        ball(out, {x + 17, y - 5}, 11, tint, colour);
        text(out, x + 46, y, label, itemStyle);
    };
    lineItem(column[0], kLegendTop, kSeekColour, "seek the goal (mode 1)");
    lineItem(column[0], kLegendTop + 28, kDescentColour, "descend the distance map (mode 2)");
    // Repeats the look of endMark in grey, as it stands for the end of either path.
    out << "<circle cx=\"" << num(column[0] + 17) << "\" cy=\"" << num(kLegendTop + 51)
        << "\" r=\"6\" fill=\"#555555\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n";
    text(out, column[0] + 46, kLegendTop + 56, "where a path ends", itemStyle);
    text(out, column[0] + 17, kLegendTop + 90, "7", kNumberStyle);
    text(out, column[0] + 46, kLegendTop + 84, "steps to the goal cell", itemStyle);
    circleItem(column[1], kLegendTop, kStartTint, kStartColour, "start ball");
    circleItem(column[1], kLegendTop + 28, kGoalTint, kGoalColour, "goal ball");
    boxItem(column[1], kLegendTop + 56, false, "wall");
    boxItem(column[1], kLegendTop + 84, true, "blocked cell (centre in a wall)");
}

// Caption with the pass counts.
void caption(std::ostream& out, const Trajectories& t) {
    // A path holds the start and one point per pass, so 101 points mean 100 passes. The test for
    // empty keeps the count from becoming -1.
    const int seekPasses = t.seek.empty() ? 0 : int(t.seek.size()) - 1;
    const int descentPasses = t.descent.empty() ? 0 : int(t.descent.size()) - 1;
    const double captionTop = kLegendTop + 124;
    const char* const captionStyle = "font-size=\"13.5\" fill=\"#444444\"";
    // Only the counts and positions in the caption come from t. The step length, the pass rate and
    // the part played by wall 0 are fixed wording, to be edited by hand if the motion or the
    // layout changes.
    text(out, kLeft, captionTop,
         "Both runs start at " + where(t.start) + " and step 0.1 a pass (60 passes a second).",
         captionStyle);
    text(out, kLeft, captionTop + 20,
         "Seek: " + std::to_string(seekPasses) + " passes until wall 0 cancels each step, " +
             "pressed against it at " + where(t.seek.empty() ? t.start : t.seek.back()) + ".",
         captionStyle);
    text(out, kLeft, captionTop + 40,
         "Descend: " + std::to_string(descentPasses) +
             " passes round the open end of wall 0 into the goal cell.",
         captionStyle);
}

}  // namespace

// Height is dropped. World z grows down the picture just as SVG's y does, so no axis is flipped.
// With a half width of 20 the world's origin lands at (70 + 20 * 15, 110 + 20 * 15) = (370, 410).
PlotPoint plotPoint(const fk_Vector& p) {
    return {kLeft + (p.x + kHalfFloor) * kScale, kTop + (p.z + kHalfFloor) * kScale};
}

std::string trajectorySvg(const Trajectories& t) {
    std::ostringstream out;
    // Opens the svg element that the last write closes, so everything drawn has to come between
    // the two.
    heading(out);
    floorAndGrid(out, t.map);
    walls(out, t);
    ballsAndDistances(out, t);
    paths(out, t);
    legend(out);
    caption(out, t);
    out << "</svg>\n";
    return out.str();
}
