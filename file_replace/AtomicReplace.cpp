/*
 * Swaps a file's contents by writing a temporary file beside it and renaming that over the target.
 * The trial run shares the naming and writing steps with the real replacement, so it meets the
 * same obstacles to creating that file.
 */
#include "file_replace/AtomicReplace.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

std::string temporaryFor(const std::string& path) {
    return path + ".saving-" + std::to_string(getpid());
}

// Creates the temporary file with the bytes; false with the reason and no file left.
bool writeTemporary(FileOperations& ops, const std::string& temporary, const std::string& bytes,
                    std::string& why) {
    ops.remove(temporary);  // left over from a crash of this process id
    errno = 0;
    if (ops.writeNew(temporary, bytes)) return true;
    // Read before the removal below, which may itself change errno.
    why = std::strerror(errno);
    ops.remove(temporary);
    return false;
}

}  // namespace

bool replaceAtomically(FileOperations& ops, const std::string& path, const std::string& bytes,
                       std::string& why) {
    const std::string temporary = temporaryFor(path);
    if (!writeTemporary(ops, temporary, bytes, why)) return false;
    errno = 0;
    if (!ops.replace(temporary, path)) {
        why = std::strerror(errno);
        ops.remove(temporary);
        return false;
    }
    return true;
}

bool canReplace(FileOperations& ops, const std::string& path, std::string& why) {
    std::error_code error;
    // The error_code overload does not throw; a path that cannot be examined counts as no folder
    // and goes on to the trial write.
    if (std::filesystem::is_directory(path, error)) {
        why = std::strerror(EISDIR);
        return false;
    }
    const std::string temporary = temporaryFor(path);
    if (!writeTemporary(ops, temporary, "", why)) return false;
    ops.remove(temporary);
    return true;
}
