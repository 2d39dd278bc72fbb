#pragma once

#include <string>
#include <vector>

// A picture encoded as PNG with the system's libpng: `rgb` holds the rows from the top, three
// bytes a pixel. False with a short reason in `why` when it cannot be encoded, or when the
// build has no PNG library (pngAvailable()).
bool pngAvailable();
bool encodePng(const std::vector<unsigned char>& rgb, int width, int height, std::string& png,
               std::string& why);
