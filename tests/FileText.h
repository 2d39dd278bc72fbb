#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// What `write` prints to a FILE*, as a string.
template <class Write>
std::string fileText(Write write) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&buffer, &size);
    write(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}
