#pragma once

#include <optional>
#include <string>

// The file a layout was read from and is saved to, and what is known of its bytes on disk.
//
// A save never leaves a half-written file: the new bytes go to a temporary file in the same
// folder, are flushed to the disk and then renamed over the old file. If anything fails, the
// old file is left as it was and the temporary file is removed. Bytes on disk that this object
// did not write itself (the user's own file, with its comments) are first kept beside it as
// FILE.bak, so nothing the user wrote is lost by a save. A save over a file that changed on
// disk since it was read is refused unless the caller says to overwrite it.
class LayoutFile {
  public:
    // The file operations a save makes, replaceable so that tests can make each one fail.
    struct Operations {
        virtual ~Operations() = default;
        // Reads the whole file; nullopt if there is none. False with errno set on an error.
        virtual bool read(const std::string& path, std::optional<std::string>& bytes);
        // Creates `path` (which must not exist), writes the bytes and flushes them to the disk.
        virtual bool writeNew(const std::string& path, const std::string& bytes);
        // Renames `from` over `to`, replacing it.
        virtual bool replace(const std::string& from, const std::string& to);
        virtual void remove(const std::string& path);

        // Writes `bytes` to `path` through a temporary file in the same folder renamed over it;
        // false with `why` when an operation failed, `path` then as it was.
        bool writeAtomically(const std::string& path, const std::string& bytes, std::string& why);
    };

    enum class Saved {
        kSaved,          // the file now holds the bytes
        kChangedOnDisk,  // refused: the file changed since it was read; nothing written
        kFailed,         // an operation failed; the file is as it was
    };

    explicit LayoutFile(std::string path, Operations* operations = nullptr);

    const std::string& path() const { return path_; }
    std::string backupPath() const { return path_ + ".bak"; }

    // Records the bytes just read from the file (nullopt: there was none).
    void readAs(std::optional<std::string> bytes);

    // Writes `bytes` to the file as described above. `message` says in one line what
    // happened, for the window and the console.
    Saved save(const std::string& bytes, bool overwriteChanged, std::string& message);

  private:
    std::string path_;
    Operations* ops_;
    std::optional<std::string> known_;        // the file's bytes as last read or written here
    std::optional<std::string> lastWritten_;  // the bytes this object last saved
};
