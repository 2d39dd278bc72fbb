#include "explorer/layout_document/LayoutFile.h"

#include <cerrno>
#include <cstring>

#include "file_replace/AtomicReplace.h"

namespace {

std::string reason() {
    return std::strerror(errno);
}

}  // namespace

LayoutFile::LayoutFile(std::string path, Operations* operations)
    : path_(std::move(path)), ops_(operations ? operations : &FileOperations::system()) {}

void LayoutFile::readAs(std::optional<std::string> bytes) {
    known_ = std::move(bytes);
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
    if (onDisk != known_ && !overwriteChanged) {
        message = path_ + " changed on disk since it was read: not saved; the edits stay in the " +
                  "window (save again to write them, keeping the file on disk as " + backupPath() +
                  ")";
        return Saved::kChangedOnDisk;
    }

    // Bytes this object did not write are the user's own: keep them before replacing them.
    std::string kept;
    if (onDisk && onDisk != lastWritten_ && *onDisk != bytes) {
        std::string why;
        if (!replaceAtomically(*ops_, backupPath(), *onDisk, why)) {
            return failed("cannot keep the old file as " + backupPath(), why);
        }
        kept = "; the previous file is kept as " + backupPath();
    }
    std::string why;
    if (!replaceAtomically(*ops_, path_, bytes, why)) return failed("cannot write it", why);
    known_ = bytes;
    lastWritten_ = bytes;
    message = "saved " + path_ + kept;
    return Saved::kSaved;
}
