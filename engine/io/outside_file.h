#pragma once
// Reading a file that comes from outside the program (saved progress, remote settings, a
// pointer script, an asset) without trusting what the path names.
//
// Only a regular file of at most `maxBytes` is read. A folder, a FIFO, a device (a link to
// /dev/zero), a socket or a file that is too large is refused with a message, never waited on
// and never read without end. The file is opened without blocking and checked on the opened
// descriptor, so a path swapped between the check and the read cannot slip through.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class OutsideFileStatus {
    Read,        ///< `bytes` holds the whole file.
    Missing,     ///< Nothing at the path.
    NotRegular,  ///< A folder, FIFO, device or socket.
    TooLarge,    ///< More than the allowed bytes.
    Unreadable,  ///< The file is there but opening or reading it failed (permissions, I/O).
};

struct OutsideFile {
    OutsideFileStatus status = OutsideFileStatus::Missing;
    std::string bytes;
    /// Why the file was not read, naming the path; empty when read.
    std::string error;

    bool Ok() const { return status == OutsideFileStatus::Read; }
};

/// Reads `file` whole if it is a regular file of at most `maxBytes` bytes.
OutsideFile ReadOutsideFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
