#pragma once

#include <optional>
#include <string>

// The file operations a replacement makes, replaceable so that tests can make each one fail.
// Each sets errno when it fails.
struct FileOperations {
    virtual ~FileOperations() = default;
    // Reads the whole file; nullopt if there is none. False with errno set on an error.
    virtual bool read(const std::string& path, std::optional<std::string>& bytes);
    // Creates `path` (which must not exist), writes the bytes and flushes them to the disk.
    virtual bool writeNew(const std::string& path, const std::string& bytes);
    // Renames `from` over `to`, replacing it.
    virtual bool replace(const std::string& from, const std::string& to);
    virtual void remove(const std::string& path);

    // The operations on the real file system.
    static FileOperations& system();
};
