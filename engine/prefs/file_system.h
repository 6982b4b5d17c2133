#pragma once
// The file-system steps the preference store uses to replace its file safely.
//
// Only the steps that change the disk go through this interface, so tests can make any of them
// fail (a full disk, a missing permission) even when running as root. Reading goes straight to
// the disk. Implementations are called from the store's writer thread.

#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace engine {

class PrefsFileSystem {
public:
    virtual ~PrefsFileSystem() = default;

    /// Creates `dir` and any missing parents; succeeds if it already exists as a folder.
    virtual std::error_code CreateDirectories(const std::filesystem::path& dir) = 0;
    /// Creates or truncates `file`, writes all of `bytes` and fsyncs the file before returning.
    /// Only a regular file is written: a link at `file` is not followed and a folder, FIFO or
    /// device is refused, never waited on.
    virtual std::error_code WriteFileSynced(const std::filesystem::path& file, std::string_view bytes) = 0;
    /// Renames `from` to `to` in one atomic step, replacing `to` if it exists.
    virtual std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Fsyncs the folder itself so that renames inside it survive a power cut.
    virtual std::error_code SyncDirectory(const std::filesystem::path& dir) = 0;
};

/// The POSIX implementation (open/write/fsync/rename). Shared and stateless.
std::shared_ptr<PrefsFileSystem> RealPrefsFileSystem();

}  // namespace engine
