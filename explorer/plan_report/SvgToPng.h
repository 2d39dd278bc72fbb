#pragma once

#include <string>

// Renders an SVG picture to a PNG file with ImageMagick's convert, run directly (no shell).
// convert only ever sees two files of a private temporary folder, so nothing in `pngPath` can
// be read as an ImageMagick format prefix, frame selector or option; the result is then
// copied to `pngPath`. Returns false with the reason in `problem`; the Windows build always
// does, saying that it writes no PNG.
bool svgToPng(const std::string& svg, const std::string& pngPath, std::string& problem);
