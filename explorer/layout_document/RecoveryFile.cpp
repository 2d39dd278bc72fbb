/*
 * Decides once, at construction, whether a recovery file was already there, and lets that
 * ownership flag gate every later write and removal, while reading is open in either case.
 */
#include "explorer/layout_document/RecoveryFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "file_replace/AtomicReplace.h"

namespace {

bool exists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

}  // namespace

RecoveryFile::RecoveryFile(const std::string& layoutPath, LayoutFile::Operations* operations)
    : path_(layoutPath + ".recovery"), ops_(operations ? operations : &plain_) {
    std::error_code error;
    const auto kept = std::filesystem::last_write_time(path_, error);
    if (error) return;
    own_ = false;
    const auto layout = std::filesystem::last_write_time(layoutPath, error);
    // A layout file whose time cannot be read makes the recovery file count as newer; equal times
    // make it older.
    found_ = error || kept > layout ? Found::kNewer : Found::kOlder;
}

bool RecoveryFile::own() {
    // The disk is asked again only while the file is not owned; once true, the flag stays true.
    if (!own_ && !exists(path_)) own_ = true;
    return own_;
}

bool RecoveryFile::keep(const std::string& bytes, std::string& message) {
    // True here means that nothing failed, not that the bytes were written.
    if (!own()) return true;
    std::string why;
    if (replaceAtomically(*ops_, path_, bytes, why)) return true;
    message = "cannot keep the window's edits for recovery in " + path_ + " (" + why + ")";
    return false;
}

void RecoveryFile::drop() {
    if (own()) ops_->remove(path_);
}

bool RecoveryFile::read(std::string& bytes, std::string& message) {
    std::optional<std::string> read;
    // Cleared so that the message cannot report an earlier call's error.
    errno = 0;
    if (!ops_->read(path_, read)) {
        message = "cannot read " + path_ + " (" + std::strerror(errno) + ")";
        return false;
    }
    if (!read) {
        message = "no " + path_ + " to restore";
        return false;
    }
    bytes = std::move(*read);
    return true;
}
