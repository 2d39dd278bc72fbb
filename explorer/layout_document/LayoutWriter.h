#pragma once

#include <string>
#include <string_view>

#include "planning/Layout.h"

// The layout as TOML that the reader reads back to the same layout: every number with the
// fewest digits that keep its value, keys at their defaults left out. The comment lines at the
// top of `previous` (the file's text before, if any) head the new text, so a file's description
// survives its saves; comments further down do not.
std::string layoutToml(const Layout& layout, std::string_view previous = {});
