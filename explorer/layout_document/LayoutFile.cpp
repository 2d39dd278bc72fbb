/*
 * Saves a layout's bytes so that the file on disk holds either the old content or the new. save
 * reads the file again, compares it with known_ to detect a change from outside, copies content it
 * did not write to the backup, and then writes the new bytes. Both writes go through
 * writeAtomically, which makes a temporary file and renames it. Errors travel as errno from the
 * operations up to the message, so readAs must have recorded the bytes read before the first save.
 */
#include "explorer/layout_document/LayoutFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

LayoutFile::Operations& systemOperations() {
    static LayoutFile::Operations ops;
    return ops;
}

std::string reason() {
    return std::strerror(errno);
}

}  // namespace

bool LayoutFile::Operations::read(const std::string& path, std::optional<std::string>& bytes) {
    bytes.reset();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // A missing file is a success with bytes left empty, which save needs for a first save to a
    // new path.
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

bool LayoutFile::Operations::writeNew(const std::string& path, const std::string& bytes) {
#ifdef _WIN32
    std::FILE* f = std::fopen(path.c_str(), "wb");
#else
    std::FILE* f = std::fopen(path.c_str(), "wbx");  // x: never through a planted link
#endif
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
#ifdef _WIN32
    ok = ok && _commit(_fileno(f)) == 0;
#else
    ok = ok && fsync(fileno(f)) == 0;
#endif
    const int why = errno;
    // fclose stands first so that the stream is closed even after a failed write; a failure to
    // close also fails the write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok && errno == 0) errno = why;
    return ok;
}

bool LayoutFile::Operations::replace(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);  // replaces `to` on every platform
    if (error) errno = error.value();
    return !error;
}

void LayoutFile::Operations::remove(const std::string& path) {
    std::remove(path.c_str());
}

LayoutFile::LayoutFile(std::string path, Operations* operations)
    : path_(std::move(path)), ops_(operations ? operations : &systemOperations()) {}

void LayoutFile::readAs(std::optional<std::string> bytes) {
    known_ = std::move(bytes);
}

bool LayoutFile::Operations::writeAtomically(const std::string& path, const std::string& bytes,
                                             std::string& why) {
    // A rename cannot cross file systems, hence the same folder; the process id keeps two running
    // programs from sharing a temporary file.
    const std::string temporary = path + ".saving-" + std::to_string(getpid());
    remove(temporary);  // left over from a crash of this process id
    // Cleared so that an error left by the removal above is not given as the reason.
    errno = 0;
    if (!writeNew(temporary, bytes)) {
        why = reason();
        remove(temporary);
        return false;
    }
    errno = 0;
    if (!replace(temporary, path)) {
        why = reason();
        remove(temporary);
        return false;
    }
    return true;
}

LayoutFile::Saved LayoutFile::save(const std::string& bytes, bool overwriteChanged,
                                   std::string& message) {
    auto failed = [&](const std::string& what, const std::string& why) {
        message = "cannot save " + path_ + ": " + what + " (" + why +
                  "); the file is unchanged and the edits stay in the window";
        return Saved::kFailed;
    };
    std::optional<std::string> onDisk;
    errno = 0;
    if (!ops_->read(path_, onDisk)) return failed("cannot read it first", reason());
    // A file that appeared or vanished since the read counts as changed too, as an empty optional
    // differs from one with bytes. A refusal leaves known_ alone, so another save without
    // overwriteChanged is refused again.
    if (onDisk != known_ && !overwriteChanged) {
        message = path_ + " changed on disk since it was read: not saved; the edits stay in the " +
                  "window (save again to write them, keeping the file on disk as " + backupPath() +
                  ")";
        return Saved::kChangedOnDisk;
    }

    // Bytes this object did not write are the user's own: keep them before replacing them.
    std::string kept;
    // After reading A, the first save of B finds A on disk and backs it up; the next save finds B,
    // equal to lastWritten_, and makes no backup.
    if (onDisk && onDisk != lastWritten_ && *onDisk != bytes) {
        std::string why;
        if (!ops_->writeAtomically(backupPath(), *onDisk, why)) {
            return failed("cannot keep the old file as " + backupPath(), why);
        }
        kept = "; the previous file is kept as " + backupPath();
    }
    std::string why;
    if (!ops_->writeAtomically(path_, bytes, why)) return failed("cannot write it", why);
    // Set after the rename has succeeded, so a failed save is still compared with the bytes known
    // before it.
    known_ = bytes;
    lastWritten_ = bytes;
    message = "saved " + path_ + kept;
    return Saved::kSaved;
}
