#pragma once

#include <cstdio>
#include <string>

// What `write` prints to a FILE*, as a string, read back from a temporary file
// (open_memstream would be simpler, but is POSIX only and the tests also build for Windows).
template <class Write>
std::string fileText(Write write) {
    FILE* out = std::tmpfile();
    if (out == nullptr) return "(no temporary file)";
    write(out);
    std::fflush(out);
    std::rewind(out);
    std::string text;
    char chunk[512];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, out)) text.append(chunk, n);
    std::fclose(out);
    return text;
}
