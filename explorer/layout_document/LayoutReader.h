#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "planning/Layout.h"

// Why a layout file cannot be used, and where in it.
struct LayoutError {
    std::string file;
    uint32_t line = 1, column = 1;
    std::string message;  // what is wrong and what is expected

    // "FILE:LINE:COLUMN: message" on one line: control characters become '?'.
    std::string text() const;
};

// Reads and checks a layout file. Returns false with the first fault found in `error`, and
// then leaves `layout` unchanged.
bool readLayout(const std::string& path, Layout& layout, LayoutError& error);

// The same for a file's text already in memory; `path` only names it in the error.
bool parseLayout(std::string_view text, const std::string& path, Layout& layout,
                 LayoutError& error);
