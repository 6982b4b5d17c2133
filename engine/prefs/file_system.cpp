#include "engine/prefs/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

std::error_code LastOsError() {
    return {errno, std::system_category()};
}

// Closes the descriptor; reports the close error only when nothing failed before it, because a
// failing close can be the first sign of a lost write on some file systems.
std::error_code CloseKeepingFirstError(int fd, std::error_code firstError) {
    // The close comes first in the condition, so the descriptor is released even when an earlier
    // error is already held.
    if (::close(fd) != 0 && !firstError) return LastOsError();
    return firstError;
}

class PosixPrefsFileSystem final : public PrefsFileSystem {
public:
    std::error_code CreateDirectories(const std::filesystem::path& dir) override {
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) return error;
        // create_directories reports success when `dir` exists as a regular file.
        if (!std::filesystem::is_directory(dir, error)) {
            return error ? error : std::make_error_code(std::errc::not_a_directory);
        }
        return {};
    }

    std::error_code WriteFileSynced(const std::filesystem::path& file, std::string_view bytes) override {
        // No-follow: a planted link is refused rather than written through; non-blocking: a FIFO
        // without a reader fails at once. What was opened is checked before it is cut short.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) return LastOsError();
        struct stat info {};
        if (::fstat(fd, &info) != 0) return CloseKeepingFirstError(fd, LastOsError());
        if (!S_ISREG(info.st_mode)) {
            return CloseKeepingFirstError(fd, std::make_error_code(std::errc::invalid_argument));
        }
        std::error_code error;
        if (::ftruncate(fd, 0) != 0) error = LastOsError();
        while (!error && !bytes.empty()) {
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                error = LastOsError();
                break;
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        if (!error && ::fsync(fd) != 0) error = LastOsError();
        return CloseKeepingFirstError(fd, error);
    }

    std::error_code Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (::rename(from.c_str(), to.c_str()) != 0) return LastOsError();
        return {};
    }

    std::error_code SyncDirectory(const std::filesystem::path& dir) override {
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return LastOsError();
        std::error_code error;
        if (::fsync(fd) != 0) error = LastOsError();
#ifdef __EMSCRIPTEN__
        // In a browser page the folder lives in memory until the page writes it to IndexedDB.
        EM_ASM({
            if (Module.velkaroPersist) Module.velkaroPersist();
        });
#endif
        return CloseKeepingFirstError(fd, error);
    }
};

}  // namespace

std::shared_ptr<PrefsFileSystem> RealPrefsFileSystem() {
    // Initialising a local static is thread-safe, so concurrent first calls still get one
    // instance.
    static const auto fileSystem = std::make_shared<PosixPrefsFileSystem>();
    return fileSystem;
}

}  // namespace engine
