/*
 * Carries out the file steps with the C library and std::filesystem, reporting failure as false
 * with the reason left in errno.
 */
#include "file_replace/FileOperations.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

bool FileOperations::read(const std::string& path, std::optional<std::string>& bytes) {
    bytes.reset();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file counts as success, so a caller tells it from an empty one by bytes holding no
    // value.
    if (!f) return errno == ENOENT;
    std::string text;
    char buffer[1 << 14];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    if (ok) bytes = std::move(text);
    return ok;
}

bool FileOperations::writeNew(const std::string& path, const std::string& bytes) {
#ifdef _WIN32
    std::FILE* f = std::fopen(path.c_str(), "wb");
#else
    std::FILE* f = std::fopen(path.c_str(), "wbx");  // x: never through a planted link
#endif
    if (!f) return false;
    // fflush hands the C library's buffer to the system; the disk flush below covers only what has
    // arrived there.
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
#ifdef _WIN32
    ok = ok && _commit(_fileno(f)) == 0;
#else
    ok = ok && fsync(fileno(f)) == 0;
#endif
    const int why = errno;
    // fclose stands first in the expression so that the handle is released even after an earlier
    // failure.
    ok = std::fclose(f) == 0 && ok;
    if (!ok && errno == 0) errno = why;
    return ok;
}

bool FileOperations::replace(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);  // replaces `to` on every platform
    if (error) errno = error.value();
    return !error;
}

void FileOperations::remove(const std::string& path) {
    std::remove(path.c_str());
}

FileOperations& FileOperations::system() {
    static FileOperations ops;
    return ops;
}
