/*
 * Opens a path, checks what was opened, and reads it whole into memory within a byte limit. Each
 * check uses the descriptor rather than the path, so the file examined is the one read. Every
 * failure returns through Refused, which carries a status and message but no partial bytes, while
 * the descriptor's destructor closes it on each way out.
 */
#include "engine/io/outside_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {
namespace {

// Closes the descriptor when it goes out of scope.
struct FileDescriptor {
    // -1 is also what open returns on failure, so the destructor then has nothing to close.
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

OutsideFile Refused(OutsideFileStatus status, std::string error) {
    OutsideFile result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

std::string_view KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

OutsideFile ReadOutsideFile(const std::filesystem::path& file, std::size_t maxBytes) {
    const std::string name = file.string();
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait forever.
    FileDescriptor descriptor{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (descriptor.fd < 0) {
        // Saved at once, because later calls, including those that build the message, may change
        // errno.
        const int error = errno;
        if (error == ENOENT)
            return Refused(OutsideFileStatus::Missing, fmt::format("{} does not exist", name));
        return Refused(OutsideFileStatus::Unreadable,
                       fmt::format("cannot open {}: {}", name, std::strerror(error)));
    }
    struct stat info {};
    if (::fstat(descriptor.fd, &info) != 0) {
        return Refused(OutsideFileStatus::Unreadable,
                       fmt::format("cannot examine {}: {}", name, std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode)) {
        return Refused(OutsideFileStatus::NotRegular,
                       fmt::format("{} is {}, not a regular file", name, KindOf(info.st_mode)));
    }
    // Refuses an oversized file before reserving memory for it; a size equal to the limit passes.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return Refused(OutsideFileStatus::TooLarge,
                       fmt::format("{} is {} bytes, more than the {} allowed", name, info.st_size, maxBytes));
    }
    OutsideFile result;
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    // Read to the end rather than trusting the size from fstat: the file may grow meanwhile.
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(descriptor.fd, chunk, sizeof chunk);
        // A signal interrupted the read before it delivered data, so it is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            return Refused(OutsideFileStatus::Unreadable,
                           fmt::format("cannot read {}: {}", name, std::strerror(errno)));
        }
        // Zero means end of file; an empty file thus succeeds with empty bytes.
        if (got == 0) break;
        // Checked before appending, so the result never exceeds the limit: with 90 bytes held and
        // 100 allowed, a chunk of 20 is refused.
        if (result.bytes.size() + static_cast<std::size_t>(got) > maxBytes) {
            return Refused(OutsideFileStatus::TooLarge,
                           fmt::format("{} is more than the {} bytes allowed", name, maxBytes));
        }
        result.bytes.append(chunk, static_cast<std::size_t>(got));
    }
    // Set only after end of file, since the default status is Missing.
    result.status = OutsideFileStatus::Read;
    return result;
}

}  // namespace engine
