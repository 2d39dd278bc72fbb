#pragma once

#include <string>
#include <vector>

#include "explorer/live_pass/ExplorerOverlay.h"
#include "explorer/live_window/OverlayFont.h"

// Draws the live view's overlay into the current OpenGL context after the scene: the distance
// numbers at the cells' centres where a cell is large enough on screen, the help, the status
// line along the bottom with the messages above it and a mark of unsaved edits at the top, all in
// the program's own font (OverlayFont).
class OverlayPainter {
  public:
    // Smallest on-screen side of a cell that gets its number, in pixels.
    static constexpr double kMinCellPx = 18.0;
    // Most cells looked at for numbers in one drawing: more cells than that in view are far
    // too small to read anyway.
    static constexpr long kMostNumberedCells = 16384;

    void paint(const ExplorerOverlay& overlay, int width, int height);
    // The window made a new OpenGL context: what was loaded into the old one is gone.
    void forgetContext() { font_.forget(); }

    // The text split into lines no wider than `width` pixels of the overlay's font, at spaces
    // where it can.
    static std::vector<std::string> wrap(const std::string& text, double width);

  private:
    // A line of text whose line's bottom is at y.
    void textLine(const std::string& text, double x, double y);
    void paintNumbers(const ExplorerOverlay& overlay, int width, int height);
    void paintHelp(int width, int height);
    // The status line along the bottom, one line cut to the width; its height in pixels.
    int paintStatusLine(const ExplorerOverlay& overlay, int width);
    // The messages from `bottom` up, each in its colour, the first lowest.
    void paintMessages(const ExplorerOverlay& overlay, int width, int bottom);
    void paintUnsaved(int height);
    // The searches' panel in the top right corner.
    void paintSearches(const ExplorerOverlay& overlay, int width, int height);

    OverlayFont font_;
};
