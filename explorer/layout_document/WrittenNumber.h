#pragma once

#include <string>

// A number as a user would write it in a layout file: the fewest digits that read back as the
// same double (0.1, not 0.10000000000000001), "nan", "inf" or "-inf".
std::string writtenNumber(double v);
