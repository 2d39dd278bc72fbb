#include "explorer/trajectory/TrajectoryPlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "explorer/trajectory/CircledCellsText.h"
#include "explorer/trajectory/FloorPointText.h"
#include "explorer/trajectory/ZoneShade.h"
#include "planning/FloorBox.h"

namespace {

constexpr double kLeft = 70.0;   // picture x of the floor's low x edge
constexpr double kTop = 110.0;   // picture y of the floor's low z edge
constexpr double kSide = 600.0;  // the floor's side in pixels, whatever its size in the world
constexpr double kBottom = kTop + kSide;
constexpr double kLegendTop = kBottom + 42;
constexpr double kWidth = 740.0;
constexpr double kHeight = 930.0;  // with two moving modes
constexpr double kLegendRow = 28.0;
constexpr double kCaptionRow = 20.0;

// One family, not a list: ImageMagick's SVG renderer takes a list for a single unknown name.
const char* const kFont = "DejaVu Sans";
const char* const kWallColour = "#b3261e";
const char* const kStartColour = "#2e8540";
const char* const kGoalColour = "#1f4fbf";
// Solid tints rather than opacity, which ImageMagick's own SVG renderer ignores.
const char* const kStartTint = "#bcd5b5";
const char* const kGoalTint = "#aec3ee";
const char* const kHatchColour = "#e59a93";
// Cells blocked only by the clearance kept from the walls: stripes of a muted olive, apart from
// the walls' own.
const char* const kBandColour = "#b3a77a";
// Room for the legend's row on the clearance band, where there is one.
constexpr double kBandRow = 28.0;
// Cost zones are drawn in ZoneShade's brown, dashed round their edge.
const char* const kFloorColour = "#f3ead3";
const char* const kUnreachedColour = "#dedbd3";
// The distance shading runs from blue at the goal cell to the floor's colour at the farthest.
constexpr int kNearRgb[3] = {0xb4, 0xc9, 0xf0};
constexpr int kFarRgb[3] = {0xf3, 0xea, 0xd3};
constexpr double kLargestNumber = 17.0;  // font size of the distances on the demo's grid

// The floor of one grid in the picture: where a floor point lands, and a cell's size.
struct Floor {
    explicit Floor(const GridGeometry& g)
        : grid(g), scale(kSide / (2.0 * g.halfWidth())), cellPx(g.cellSize * scale) {}
    PlotPoint at(const fk_Vector& p) const { return plotPoint(p, grid); }

    GridGeometry grid;
    double scale;   // pixels per world unit
    double cellPx;  // a cell's side in pixels
};

std::string numberStyle(double size) {
    char buffer[80];
    std::snprintf(buffer, sizeof buffer,
                  "font-size=\"%.1f\" fill=\"#8a7c5c\" text-anchor=\"middle\"", size);
    return buffer;
}

// The red, green and blue of "#rrggbb".
std::array<int, 3> rgbOf(const std::string& hex) {
    const unsigned long v = std::strtoul(hex.c_str() + 1, nullptr, 16);
    return {int(v >> 16 & 0xff), int(v >> 8 & 0xff), int(v & 0xff)};
}

// `rgb` mixed with the zone brown of `cost` by `weight` (0: rgb, 1: the brown).
std::string zoneMix(const int rgb[3], int32_t cost, double weight) {
    const uint32_t mixed =
        ZoneShade::over(uint32_t(rgb[0] << 16 | rgb[1] << 8 | rgb[2]), cost, weight);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", unsigned(mixed));
    return buffer;
}

// "#rrggbb" of the colour a fraction f (0 to 1) of the way from `from` to `to`.
std::string between(const int from[3], const int to[3], double f) {
    char buffer[8];
    std::snprintf(
        buffer, sizeof buffer, "#%02x%02x%02x", int(from[0] + f * (to[0] - from[0]) + 0.5),
        int(from[1] + f * (to[1] - from[1]) + 0.5), int(from[2] + f * (to[2] - from[2]) + 0.5));
    return buffer;
}

// The shade of a free cell `distance` steps from the goal, `farthest` being the most.
std::string shade(int32_t distance, int32_t farthest) {
    return between(kNearRgb, kFarRgb, farthest > 0 ? double(distance) / farthest : 0.0);
}

// Whether the grid is small enough for numbers and stripes in its cells.
bool numbered(ConstGridView grid) {
    return grid.size() <= kMaxNumberedCells;
}

// The cells a side shaded as one square: one up to 128 cells a side, so that a large grid's
// picture stays at most 128² squares.
int32_t blockSide(int32_t cells) {
    return (cells + 127) / 128;
}

// Two decimals: a hundredth of a pixel is far below anything visible.
std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// A number for a reader, with a typographic minus.
std::string withMinus(std::string s) {
    if (!s.empty() && s[0] == '-') s.replace(0, 1, "\u2212");
    return s;
}

std::string coordinate(double v) {
    return withMinus(num(v));
}

std::string where(const fk_Vector& p) {
    return floorPointText(p, coordinate);
}

void text(std::ostream& out, double x, double y, const std::string& s, const char* attributes) {
    out << "<text x=\"" << num(x) << "\" y=\"" << num(y) << "\" " << attributes << ">" << s
        << "</text>\n";
}

void polyline(std::ostream& out, const Floor& floor, const char* id,
              const std::vector<fk_Vector>& path, const char* colour) {
    // A search that found no path draws none: a line of no points is no line to ImageMagick.
    if (path.empty()) return;
    out << "<polyline id=\"" << id << "\" fill=\"none\" stroke=\"" << colour
        << "\" stroke-width=\"3\" stroke-linejoin=\"round\" stroke-linecap=\"round\" points=\"";
    for (size_t k = 0; k < path.size(); ++k) {
        const PlotPoint q = floor.at(path[k]);
        out << (k ? " " : "") << num(q.x) << ',' << num(q.y);
    }
    out << "\"/>\n";
}

// The end of a path: a dot in the path's colour with a white rim.
void endMark(std::ostream& out, const Floor& floor, const fk_Vector& p, const char* colour) {
    const PlotPoint q = floor.at(p);
    out << "<circle cx=\"" << num(q.x) << "\" cy=\"" << num(q.y) << "\" r=\"6\" fill=\"" << colour
        << "\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n";
}

void ball(std::ostream& out, const PlotPoint& q, double radiusPx, const char* fill,
          const char* colour) {
    out << "<circle cx=\"" << num(q.x) << "\" cy=\"" << num(q.y) << "\" r=\"" << num(radiusPx)
        << "\" fill=\"" << fill << "\" stroke=\"" << colour << "\" stroke-width=\"2.5\"/>\n";
}

// Diagonal stripes over a square of side `side` with its top-left corner at (x, y).
void hatch(std::ostream& out, double x, double y, double side, const char* colour) {
    for (int k = 1; k < 8; ++k) {
        const double c = k * side / 4.0;  // the stripe u + v = c, u rightward, v downward
        const double u0 = std::max(0.0, c - side), u1 = std::min(side, c);
        out << "<line x1=\"" << num(x + u0) << "\" y1=\"" << num(y + c - u0) << "\" x2=\""
            << num(x + u1) << "\" y2=\"" << num(y + c - u1) << "\" stroke=\"" << colour
            << "\" stroke-width=\"1.5\"/>\n";
    }
}

// Calls visit(cell, centre in the picture) for every cell, line by line as the console prints.
template <class Visit>
void forEachCell(ConstGridView grid, const Floor& floor, Visit visit) {
    for (int32_t j = 0; j < grid.size(); ++j) {
        for (int32_t i = 0; i < grid.size(); ++i) {
            visit(grid.at(i, j), floor.at(grid.geometry().cellCenter(i, j)));
        }
    }
}

bool hasBand(ConstGridView grid) {
    for (int32_t k = 0; k < grid.geometry().cellCount(); ++k) {
        if (grid.cells()[k].inClearance) return true;
    }
    return false;
}

// "Two", "Three": how a title counts the ways.
std::string countWord(int32_t n) {
    const char* const words[] = {"No", "One", "Two", "Three", "Four", "Five", "Six"};
    return n >= 0 && n < int32_t(std::size(words)) ? words[n] : std::to_string(n);
}

// "Two ways to the goal: seek it, or descend the distance map", from the moving modes.
std::string title(MotionModeList modes) {
    const int32_t moving = modes.movingCount();
    std::string ways;
    int32_t k = 0;
    for (const MotionModeRow& mode : modes) {
        if (mode.step == nullptr) continue;
        ways +=
            std::string(k == 0 ? "" : ", ") + (k > 0 && k + 1 == moving ? "or " : "") + mode.way;
        ++k;
    }
    return countWord(moving) + (moving == 1 ? " way" : " ways") + " to the goal: " + ways;
}

void heading(std::ostream& out, double height, MotionModeList modes) {
    // No stroke unless asked for: ImageMagick's own SVG renderer outlines shapes otherwise.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << kWidth << ' ' << height << "\" font-family=\"" << kFont
        << "\" stroke=\"none\">\n"
        << "<rect width=\"" << kWidth << "\" height=\"" << height << "\" fill=\"#f6f6f4\"/>\n";

    // The title's size shrinks to fit the picture's width as the modes make it longer: a bold
    // character of DejaVu Sans is about 0.62 of the size wide.
    const std::string words = title(modes);
    const double size = std::min(21.0, (kWidth - 40.0) / (0.62 * double(words.size())));
    const std::string style = "font-size=\"" + num(size) +
                              "\" font-weight=\"bold\" fill=\"#222222\" text-anchor=\"middle\"";
    text(out, kWidth / 2, 40, words, style.c_str());
    text(out, kWidth / 2, 66,
         "The start ball's position pass by pass, seen from above (+x right, +z down)",
         "font-size=\"14\" fill=\"#555555\" text-anchor=\"middle\"");
}

void expandedCells(std::ostream& out, const Floor& floor, ConstGridView grid,
                   const std::vector<int32_t>& expansion);

// Floor, every free cell shaded by its distance (the goal cell bluest), or with `expansion` the
// cells a search took, and grid lines. A large grid is shaded in squares of a few cells: by
// their mean distance, unreached if none is reached, or as blocked where most of them are
// (small grids stripe their blocked cells later).
void floorAndGrid(std::ostream& out, const Floor& floor, ConstGridView grid,
                  const std::vector<int32_t>* expansion = nullptr) {
    const bool shaded = expansion == nullptr;
    const double cellPx = floor.cellPx;
    out << "<rect x=\"" << num(kLeft) << "\" y=\"" << num(kTop) << "\" width=\"" << num(kSide)
        << "\" height=\"" << num(kSide) << "\" fill=\"" << kFloorColour << "\"/>\n";
    const int32_t farthest = farthestDistance(grid);
    const int32_t n = grid.size(), side = blockSide(n);
    for (int32_t j0 = 0; j0 < n; j0 += side) {
        for (int32_t i0 = 0; i0 < n; i0 += side) {
            const int32_t i1 = std::min(n, i0 + side), j1 = std::min(n, j0 + side);
            int32_t blocked = 0, reached = 0, zoneCost = 0;
            int64_t sum = 0;
            for (int32_t j = j0; j < j1; ++j) {
                for (int32_t i = i0; i < i1; ++i) {
                    const GridCell& cell = grid.at(i, j);
                    blocked += cell.blocked;
                    if (!cell.blocked) zoneCost = std::max<int32_t>(zoneCost, cell.zoneCost);
                    if (!cell.blocked && cell.distance >= 0) ++reached, sum += cell.distance;
                }
            }
            const int32_t count = (i1 - i0) * (j1 - j0);
            std::string fill;
            if (!numbered(grid) && 2 * blocked > count) {
                fill = kHatchColour;
            } else if (blocked == count) {
                continue;
            } else if (!shaded) {
                if (zoneCost == 0) continue;
                fill = zoneMix(kFarRgb, zoneCost, 0.5);
            } else {
                fill = reached == 0 ? kUnreachedColour
                                    : shade(int32_t((sum + reached / 2) / reached), farthest);
                // A cell in a zone: its field shade half mixed with the zone's brown.
                if (zoneCost > 0) fill = zoneMix(rgbOf(fill).data(), zoneCost, 0.5);
            }
            const PlotPoint c = floor.at(grid.geometry().cellCenter(i0, j0));
            out << "<rect x=\"" << num(c.x - cellPx / 2) << "\" y=\"" << num(c.y - cellPx / 2)
                << "\" width=\"" << num((i1 - i0) * cellPx) << "\" height=\""
                << num((j1 - j0) * cellPx) << "\" fill=\"" << fill << "\"/>\n";
        }
    }
    if (expansion != nullptr) expandedCells(out, floor, grid, *expansion);
    // Lines at least 8 pixels apart, on the squares' edges; a label on every line while they
    // stand 60 pixels apart or more, else on every few.
    const int lineEvery = side * int(std::ceil(8.0 / (side * cellPx) - 1e-9));
    const int labelEvery =
        lineEvery * std::max(1, int(std::ceil(60.0 / (lineEvery * cellPx) - 1e-9)));
    for (int k = 0; k <= grid.size(); ++k) {
        if (k % lineEvery != 0) continue;
        const double at = k * cellPx;
        out << "<line x1=\"" << num(kLeft + at) << "\" y1=\"" << num(kTop) << "\" x2=\""
            << num(kLeft + at) << "\" y2=\"" << num(kBottom)
            << "\" stroke=\"#d6cbad\" stroke-width=\"1\"/>\n"
            << "<line x1=\"" << num(kLeft) << "\" y1=\"" << num(kTop + at) << "\" x2=\""
            << num(kLeft + kSide) << "\" y2=\"" << num(kTop + at)
            << "\" stroke=\"#d6cbad\" stroke-width=\"1\"/>\n";
        if (k % labelEvery != 0) continue;
        char value[32];
        std::snprintf(value, sizeof value, "%g", -floor.grid.halfWidth() + k * floor.grid.cellSize);
        const std::string label = withMinus(value);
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

// Each zone's edge, dashed in its brown, and its cost at its centre.
void zones(std::ostream& out, const Floor& floor, const PlannedLayout& t) {
    for (const LayoutZone& zone : t.zones) {
        const int white[3] = {0xff, 0xff, 0xff};
        const std::string colour = zoneMix(white, zone.cost, 1.0);
        out << "<polygon fill=\"none\" stroke=\"" << colour
            << "\" stroke-width=\"3\" stroke-dasharray=\"9,5\" points=\"";
        for (const FloorPoint& corner : FloorBox(zone).corners()) {
            const PlotPoint q = floor.at({corner.x, 0.0, corner.z});
            out << num(q.x) << ',' << num(q.y) << ' ';
        }
        out << "\"/>\n";
        const PlotPoint c = floor.at({zone.centre.x, 0.0, zone.centre.z});
        const std::string style = "font-size=\"13\" font-weight=\"bold\" fill=\"" +
                                  zoneMix(white, 255, 1.0) + "\" text-anchor=\"middle\"";
        text(out, c.x, c.y - 8, "cost " + std::to_string(zone.cost), style.c_str());
    }
}

// The walls as their real rectangles; the cells they block striped over them.
void walls(std::ostream& out, const Floor& floor, const PlannedLayout& t) {
    std::vector<PlotPoint> wallCentre(t.walls.size());
    for (size_t k = 0; k < t.walls.size(); ++k) {
        out << "<polygon fill=\"" << kWallColour << "\" points=\"";
        for (int c = 0; c < 4; ++c) {
            const PlotPoint q = floor.at(t.walls[k][c]);
            out << (c ? " " : "") << num(q.x) << ',' << num(q.y);
            wallCentre[k].x += q.x / 4, wallCentre[k].y += q.y / 4;
        }
        out << "\"/>\n";
    }
    const double cellPx = floor.cellPx;
    if (numbered(t.map.view())) {
        forEachCell(t.map.view(), floor, [&](const GridCell& cell, const PlotPoint& c) {
            if (cell.blocked) {
                hatch(out, c.x - cellPx / 2, c.y - cellPx / 2, cellPx,
                      cell.inClearance ? kBandColour : kHatchColour);
            }
        });
    }
    for (size_t k = 0; k < t.walls.size(); ++k) {
        const std::string name = "wall " + std::to_string(k);
        const PlotPoint& c = wallCentre[k];
        out << "<rect x=\"" << num(c.x - 30) << "\" y=\"" << num(c.y - 12)
            << "\" width=\"60\" height=\"22\" rx=\"4\" fill=\"" << kWallColour << "\"/>\n";
        text(out, c.x, c.y + 5, name,
             "font-size=\"14\" font-weight=\"bold\" fill=\"#ffffff\" text-anchor=\"middle\"");
    }
}

// The expanded cells' shade, from the first taken to the last: paler than the live view's, so
// that the paths over them read.
std::string expandedShade(double f) {
    constexpr int kFirst[3] = {0xee, 0xe8, 0xf6}, kLast[3] = {0x8e, 0x7c, 0xc3};
    return between(kFirst, kLast, f);
}

// The cells `expansion` took (i·n + j), each shaded by the first time it was taken; a large
// grid in squares of a few cells, by the earliest taken in each.
void expandedCells(std::ostream& out, const Floor& floor, ConstGridView grid,
                   const std::vector<int32_t>& expansion) {
    const int32_t n = grid.size(), side = blockSide(n), squares = (n + side - 1) / side;
    std::vector<int32_t> first(size_t(squares) * size_t(squares), -1);
    for (size_t k = 0; k < expansion.size(); ++k) {
        const int32_t i = expansion[k] / n, j = expansion[k] % n;
        int32_t& f = first[size_t(j / side) * size_t(squares) + size_t(i / side)];
        if (f < 0) f = int32_t(k);
    }
    const double last = std::max<double>(1.0, double(expansion.size()) - 1.0);
    for (int32_t b = 0; b < squares; ++b) {
        for (int32_t a = 0; a < squares; ++a) {
            const int32_t f = first[size_t(b) * size_t(squares) + size_t(a)];
            if (f < 0) continue;
            const PlotPoint c = floor.at(grid.geometry().cellCenter(a * side, b * side));
            const double w = std::min(side, n - a * side) * floor.cellPx;
            const double h = std::min(side, n - b * side) * floor.cellPx;
            out << "<rect x=\"" << num(c.x - floor.cellPx / 2) << "\" y=\""
                << num(c.y - floor.cellPx / 2) << "\" width=\"" << num(w) << "\" height=\""
                << num(h) << "\" fill=\"" << expandedShade(f / last) << "\"/>\n";
        }
    }
}

// The balls, then the distance of every free cell on top, as large as the widest allows, on a
// grid small enough to read them.
void ballsAndDistances(std::ostream& out, const Floor& floor, const PlannedLayout& t) {
    ball(out, floor.at(t.start), t.ballRadius * floor.scale, kStartTint, kStartColour);
    ball(out, floor.at(t.goal), t.ballRadius * floor.scale, kGoalTint, kGoalColour);
    if (!numbered(t.map.view())) return;
    // A digit is about 0.64 of the font size wide; the widest number leaves a fifth of its cell.
    // A least-cost field is numbered as the map prints it, in whole edge steps.
    const int32_t unit = t.printedUnit();
    const int digits = std::max(
        2, int(std::to_string(printedDistance(farthestDistance(t.map.view()), unit)).size()));
    const std::string style =
        numberStyle(std::min(kLargestNumber, floor.cellPx * 0.8 / (0.64 * digits)));
    forEachCell(t.map.view(), floor, [&](const GridCell& cell, const PlotPoint& c) {
        if (!cell.blocked) {
            text(out, c.x, c.y + 6, std::to_string(printedDistance(cell.distance, unit)),
                 style.c_str());
        }
    });
}

// The label at a path's end.
std::string endLabel(const RecordedRun& run) {
    const fk_Vector& p = run.path.back();
    switch (run.end) {
        case RunEnd::kGoalCell:
            return "in the goal cell at " + where(p);
        case RunEnd::kStopped:
            return "stuck at " + where(p);
        case RunEnd::kCircling:
            return "circling " + circledCellsText(run.circled) + " at " + where(p);
        case RunEnd::kCap:
            break;
    }
    return "still moving at " + where(p);
}

// How a run ended, for the caption.
std::string endSentence(const RecordedRun& run, const fk_Vector& p, const fk_Vector& goal) {
    const std::string away = num((goal - p).dist()) + " from the goal.";
    switch (run.end) {
        case RunEnd::kGoalCell:
            return "into the goal cell at " + where(p) + ".";
        case RunEnd::kStopped:
            return "then stuck at " + where(p) + ", " + away;
        case RunEnd::kCircling:
            return "the cap, circling " + circledCellsText(run.circled) + " at " + where(p) + ", " +
                   away;
        case RunEnd::kCap:
            break;
    }
    return "the cap, still moving at " + where(p) + ", " + away;
}

// An 0xRRGGBB colour of the mode table as SVG writes it.
std::string hex(uint32_t rgb) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%06x", unsigned(rgb & 0xffffff));
    return buffer;
}

// Every path with its end marked, then the floor's frame over them.
void paths(std::ostream& out, const Floor& floor, const PlannedLayout& t, MotionModeList modes) {
    for (const RecordedRun& run : t.runs) {
        const MotionModeRow& mode = modes.at(run.mode);
        polyline(out, floor, (std::string(mode.name) + "-path").c_str(), run.path,
                 hex(mode.colour).c_str());
    }
    // Each end's label to the left of its mark, or to the right in the floor's left half, so
    // that it stays in the picture; a label that would cover one written before goes down a
    // line until it is clear.
    struct Box {
        double left, right, top, bottom;
    };
    std::vector<Box> written;
    auto endOf = [&](const RecordedRun& run, double below, const char* colour,
                     const char* labelColour) {
        const std::vector<fk_Vector>& path = run.path;
        if (path.empty()) return;
        endMark(out, floor, path.back(), colour);
        const PlotPoint q = floor.at(path.back());
        const bool right = q.x < kLeft + kSide / 2;
        const std::string style = std::string("font-size=\"13\" font-weight=\"bold\" fill=\"") +
                                  labelColour + "\" text-anchor=\"" + (right ? "start" : "end") +
                                  "\"";
        const std::string label = endLabel(run);
        // About 0.62 of the size a bold character; the baseline 10 below the top, 3 above the
        // bottom.
        const double width = 0.62 * 13.0 * double(label.size());
        const double x = right ? q.x + 10 : q.x - 10;
        Box box{right ? x : x - width, right ? x + width : x, q.y + below - 10, q.y + below + 3};
        for (bool clear = false; !clear;) {
            clear = true;
            for (const Box& b : written) {
                if (box.left < b.right && b.left < box.right && box.top < b.bottom &&
                    b.top < box.bottom) {
                    box.top += 15;
                    box.bottom += 15;
                    clear = false;
                }
            }
        }
        written.push_back(box);
        text(out, x, box.top + 10, label, style.c_str());
    };
    for (const RecordedRun& run : t.runs) {
        const MotionModeRow& mode = modes.at(run.mode);
        endOf(run, mode.labelDrop, hex(mode.colour).c_str(), hex(mode.labelColour).c_str());
    }
    out << "<rect x=\"" << num(kLeft) << "\" y=\"" << num(kTop) << "\" width=\"" << num(kSide)
        << "\" height=\"" << num(kSide) << "\" fill=\"none\" stroke=\"#8a7c5c\""
        << " stroke-width=\"1.5\"/>\n";
}

// The rows the left column of the legend has beyond those of two runs: one more per run.
double extraLegend(const PlannedLayout& t) {
    return double(std::max<size_t>(t.runs.size(), 2) - 2) * kLegendRow;
}

// Legend: two columns under the floor, the left one a row per run.
void legend(std::ostream& out, const PlannedLayout& t, MotionModeList modes) {
    const double column[2] = {kLeft + 10, kLeft + 380};
    const char* const itemStyle = "font-size=\"14\" fill=\"#333333\"";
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
    double y = kLegendTop;
    for (const RecordedRun& run : t.runs) {
        const MotionModeRow& mode = modes.at(run.mode);
        lineItem(column[0], y, hex(mode.colour).c_str(), mode.legend);
        y += kLegendRow;
    }
    out << "<circle cx=\"" << num(column[0] + 17) << "\" cy=\"" << num(y - 5)
        << "\" r=\"6\" fill=\"#555555\" stroke=\"#ffffff\" stroke-width=\"2\"/>\n";
    text(out, column[0] + 46, y, "where a path ends", itemStyle);
    out << "<rect x=\"" << num(column[0] + 5) << "\" y=\"" << num(y + 11)
        << "\" width=\"24\" height=\"24\" fill=\"" << shade(1, 4) << "\"/>\n";
    const bool small = numbered(t.map.view());
    if (small) text(out, column[0] + 17, y + 29, "7", numberStyle(kLargestNumber).c_str());
    text(out, column[0] + 46, y + 28,
         t.plansCosts() ? "least cost to the goal cell (bluer: cheaper)"
                        : "steps to the goal cell (bluer: nearer)",
         itemStyle);
    if (!t.zones.empty()) {
        const int floorRgb[3] = {kFarRgb[0], kFarRgb[1], kFarRgb[2]};
        out << "<rect x=\"" << num(column[0] + 5) << "\" y=\"" << num(y + 39)
            << "\" width=\"24\" height=\"24\" fill=\"" << zoneMix(floorRgb, 128, 0.5)
            << "\" stroke=\"" << zoneMix(floorRgb, 128, 1.0)
            << "\" stroke-width=\"2\" stroke-dasharray=\"5,3\"/>\n";
        text(out, column[0] + 46, y + 56, "cost zone (browner: costlier)", itemStyle);
    }
    circleItem(column[1], kLegendTop, kStartTint, kStartColour, "start ball");
    circleItem(column[1], kLegendTop + 28, kGoalTint, kGoalColour, "goal ball");
    boxItem(column[1], kLegendTop + 56, false, "wall");
    if (hasBand(t.map.view())) {
        out << "<rect x=\"" << num(column[1] + 5) << "\" y=\"" << num(kLegendTop + 112 - 17)
            << "\" width=\"24\" height=\"24\" fill=\"" << kFloorColour << "\"/>\n";
        hatch(out, column[1] + 5, kLegendTop + 112 - 17, 24, kBandColour);
        text(out, column[1] + 46, kLegendTop + 112, "kept clear of the walls", itemStyle);
    }
    if (small) {
        boxItem(column[1], kLegendTop + 84, true, "blocked cell (centre in a wall)");
    } else {
        out << "<rect x=\"" << num(column[1] + 5) << "\" y=\"" << num(kLegendTop + 84 - 17)
            << "\" width=\"24\" height=\"24\" fill=\"" << kHatchColour << "\"/>\n";
        text(out, column[1] + 46, kLegendTop + 84, "mostly blocked cells", itemStyle);
    }
}

// Where the caption's first line sits: below the legend's longer column.
double captionTop(const PlannedLayout& t) {
    return kLegendTop + 124 + (hasBand(t.map.view()) || !t.zones.empty() ? kBandRow : 0.0) +
           extraLegend(t);
}

// Caption with the pass counts.
void caption(std::ostream& out, const PlannedLayout& t, MotionModeList modes) {
    double y = captionTop(t);
    const char* const captionStyle = "font-size=\"13.5\" fill=\"#444444\"";
    text(out, kLeft, y,
         (t.runs.size() == 2 ? std::string("Both runs")
                             : "All " + std::to_string(t.runs.size()) + " runs") +
             " start at " + where(t.start) + " and step 0.1 a pass (60 passes a second).",
         captionStyle);
    for (const RecordedRun& run : t.runs) {
        y += kCaptionRow;
        text(out, kLeft, y,
             std::string(modes.at(run.mode).caption) + ": " + std::to_string(run.passes()) +
                 " passes, " +
                 endSentence(run, run.path.empty() ? t.start : run.path.back(), t.goal),
             captionStyle);
    }
}

// The searches' legend under the floor: a row per search, then the balls, the walls and the
// expanded cells. Returns the height it takes.
double searchLegend(std::ostream& out, const std::vector<PlottedSearch>& searches) {
    const char* const itemStyle = "font-size=\"14\" fill=\"#333333\"";
    double y = kLegendTop;
    for (const PlottedSearch& s : searches) {
        const SearchResult& r = s.result;
        std::string label = s.method->name;
        if (r.ranAs != label) label += " (as " + std::string(r.ranAs) + ")";
        label += r.found ? ": path " + num(r.length) + " units" : ": no path";
        label += ", expanded " + std::to_string(r.expansion.size());
        out << "<line x1=\"" << num(kLeft + 10) << "\" y1=\"" << num(y - 5) << "\" x2=\""
            << num(kLeft + 44) << "\" y2=\"" << num(y - 5) << "\" stroke=\""
            << hex(s.method->colour) << "\" stroke-width=\"3\" stroke-linecap=\"round\"/>\n";
        text(out, kLeft + 56, y, label, itemStyle);
        y += kLegendRow;
    }
    if (!searches.empty()) {
        for (int k = 0; k < 3; ++k) {
            out << "<rect x=\"" << num(kLeft + 15 + 8 * k) << "\" y=\"" << num(y - 17)
                << "\" width=\"8\" height=\"24\" fill=\"" << expandedShade(k / 2.0) << "\"/>\n";
        }
        text(out, kLeft + 56, y,
             std::string("cells ") + searches.front().method->name +
                 " expanded, paler the earlier taken",
             itemStyle);
        y += kLegendRow;
    }
    const double column = kLeft + 430;
    ball(out, {column + 17, kLegendTop - 5}, 11, kStartTint, kStartColour);
    text(out, column + 46, kLegendTop, "start ball", itemStyle);
    ball(out, {column + 17, kLegendTop + kLegendRow - 5}, 11, kGoalTint, kGoalColour);
    text(out, column + 46, kLegendTop + kLegendRow, "goal ball", itemStyle);
    out << "<rect x=\"" << num(column + 5) << "\" y=\"" << num(kLegendTop + 2 * kLegendRow - 17)
        << "\" width=\"24\" height=\"24\" fill=\"" << kWallColour << "\"/>\n";
    text(out, column + 46, kLegendTop + 2 * kLegendRow, "wall", itemStyle);
    return std::max(y - kLegendTop, 3.0 * kLegendRow);
}

}  // namespace

PlotPoint plotPoint(const fk_Vector& p, const GridGeometry& g) {
    const double half = g.halfWidth(), scale = kSide / (2.0 * half);
    return {kLeft + (p.x + half) * scale, kTop + (p.z + half) * scale};
}

std::string trajectorySvg(const PlannedLayout& t, MotionModeList modes) {
    std::ostringstream out;
    const Floor floor(t.map.view().geometry());
    // Tall enough for the caption's last line, however many runs there are.
    const double height = kHeight + (hasBand(t.map.view()) || !t.zones.empty() ? kBandRow : 0.0) +
                          extraLegend(t) +
                          double(std::max<size_t>(t.runs.size(), 2) - 2) * kCaptionRow;
    heading(out, height, modes);
    floorAndGrid(out, floor, t.map.view());
    zones(out, floor, t);
    walls(out, floor, t);
    ballsAndDistances(out, floor, t);
    paths(out, floor, t, modes);
    legend(out, t, modes);
    caption(out, t, modes);
    out << "</svg>\n";
    return out.str();
}

std::string searchSvg(const PlannedLayout& t, const std::vector<PlottedSearch>& searches) {
    std::ostringstream body;
    const Floor floor(t.map.view().geometry());
    const std::vector<int32_t> none;
    floorAndGrid(body, floor, t.map.view(),
                 searches.empty() ? &none : &searches.front().result.expansion);
    zones(body, floor, t);
    walls(body, floor, t);
    ball(body, floor.at(t.start), t.ballRadius * floor.scale, kStartTint, kStartColour);
    ball(body, floor.at(t.goal), t.ballRadius * floor.scale, kGoalTint, kGoalColour);
    for (const PlottedSearch& s : searches) {
        std::vector<fk_Vector> path;
        for (const FloorPoint& p : s.result.corners) path.push_back({p.x, 0.0, p.z});
        polyline(body, floor, (std::string(s.method->name) + "-search").c_str(), path,
                 hex(s.method->colour).c_str());
    }
    body << "<rect x=\"" << num(kLeft) << "\" y=\"" << num(kTop) << "\" width=\"" << num(kSide)
         << "\" height=\"" << num(kSide) << "\" fill=\"none\" stroke=\"#8a7c5c\""
         << " stroke-width=\"1.5\"/>\n";
    const double height = kLegendTop + searchLegend(body, searches) + 10.0;

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << num(height) << "\" viewBox=\"0 0 " << kWidth << ' ' << num(height) << "\" font-family=\""
        << kFont << "\" stroke=\"none\">\n"
        << "<rect width=\"" << kWidth << "\" height=\"" << num(height) << "\" fill=\"#f6f6f4\"/>\n";
    std::string names;
    for (size_t k = 0; k < searches.size(); ++k) {
        names += (k == 0 ? "" : k + 1 == searches.size() ? " and " : ", ");
        names += searches[k].method->name;
    }
    const std::string words = "Searched from the start's cell to the goal's: " + names;
    const double size = std::min(21.0, (kWidth - 40.0) / (0.62 * double(words.size())));
    const std::string style = "font-size=\"" + num(size) +
                              "\" font-weight=\"bold\" fill=\"#222222\" text-anchor=\"middle\"";
    text(out, kWidth / 2, 40, words, style.c_str());
    if (!searches.empty()) {
        text(out, kWidth / 2, 66,
             std::string("The cells ") + searches.front().method->name +
                 " expanded, paler first, and each path, seen from above",
             "font-size=\"14\" fill=\"#555555\" text-anchor=\"middle\"");
    }
    out << body.str() << "</svg>\n";
    return out.str();
}
