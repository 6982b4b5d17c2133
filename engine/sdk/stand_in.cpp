#include "engine/sdk/stand_in.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>
#include <system_error>

#include "engine/log/log.h"

namespace engine::sdk {

void CallGuarded(std::string_view what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError("{} threw: {}", what, e.what());
    } catch (...) {
        LogError("{} threw a non-standard exception", what);
    }
}

namespace {

// Closes the descriptor when it goes out of scope.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// Length of the file up to and including its last newline: what is after it is a line whose
// write was cut short (a crash), which the next line must not be joined to.
off_t EndOfLastWholeLine(int fd, off_t size) {
    char chunk[4096];
    for (off_t end = size; end > 0;) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(sizeof chunk));
        const ssize_t got = ::pread(fd, chunk, static_cast<size_t>(end - start), start);
        if (got <= 0) return size;  // unreadable: leave the file as it is
        for (ssize_t i = got - 1; i >= 0; --i) {
            if (chunk[i] == '\n') return start + i + 1;
        }
        end = start;
    }
    return 0;
}

// Writes all of `bytes` at `offset`; false (errno set) on the first failed write.
bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(wrote));
        offset += wrote;
    }
    return true;
}

template <typename Json>
bool AppendLines(const std::filesystem::path& file, const std::vector<Json>& objects) {
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::string batch;
    for (const auto& object : objects) {
        batch += object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        batch += '\n';
    }
    const auto failed = [&](std::string_view step) {
        LogWarning("could not append {} line(s) to {}: cannot {} ({})", objects.size(), file.string(), step,
                   std::strerror(errno));
        return false;
    };
    // A link planted at the outbox is not written through, and a FIFO is not waited on.
    FileDescriptor out{::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644)};
    if (out.fd < 0) return failed("open it");
    struct stat info {};
    if (::fstat(out.fd, &info) != 0) return failed("examine it");
    if (!S_ISREG(info.st_mode)) {
        errno = EINVAL;
        return failed("write to what is not a regular file");
    }
    const off_t end = EndOfLastWholeLine(out.fd, info.st_size);
    if (end < info.st_size) {
        if (::ftruncate(out.fd, end) != 0) return failed("drop a line cut short");
        LogWarning("{}: dropped {} byte(s) of a line cut short", file.string(), info.st_size - end);
    }
    // The batch goes in whole or not at all: a write cut short (a full disk) is undone, so the
    // file never holds part of a line.
    if (!WriteAllAt(out.fd, batch, end)) {
        const int error = errno;
        (void)::ftruncate(out.fd, end);
        errno = error;
        return failed("write");
    }
    return true;
}

}  // namespace

bool AppendJsonLines(const std::filesystem::path& file, const std::vector<nlohmann::json>& objects) {
    return AppendLines(file, objects);
}

bool AppendOrderedJsonLines(const std::filesystem::path& file,
                            const std::vector<nlohmann::ordered_json>& objects) {
    return AppendLines(file, objects);
}

void SdkStandIn::Report(const nlohmann::json& object) const {
    if (report_) CallGuarded("SDK report sink", [&] { report_(object); });
}

}  // namespace engine::sdk
