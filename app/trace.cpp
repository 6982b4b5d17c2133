#include "app/trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

namespace app {

Trace::Trace(const std::filesystem::path& path) {
    // Non-blocking open: a FIFO that nobody reads fails at once (ENXIO) instead of holding the
    // start for ever. Once open, writes block as usual, so a slow reader loses no line.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    const auto failed = [&] {
        error_ = "cannot write the trace file " + path.string() + ": " + std::strerror(errno);
    };
    if (fd < 0) {
        failed();
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || !(file_ = ::fdopen(fd, "w"))) {
        failed();
        ::close(fd);
    }
}

Trace::~Trace() {
    // Detached before the file closes, because the sink writes to it.
    if (logSink_) engine::DetachLogSink(*logSink_);
    if (file_) std::fclose(file_);
}

void Trace::Write(nlohmann::json event) {
    if (!file_) return;
    // Ordered, so every line starts with t, frame and kind.
    nlohmann::ordered_json line;
    // Lines written before Follow carry time 0 and frame 0.
    line["t"] = time_ ? time_->RealTime() : 0.0;
    line["frame"] = time_ ? time_->FrameCount() : 0;
    if (event.contains("kind")) line["kind"] = event["kind"];
    for (auto& [key, value] : event.items()) {
        if (key != "kind") line[key] = std::move(value);
    }
    // Indent -1 keeps the object on one line; invalid UTF-8 is replaced, where the default handler
    // would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
}

void Trace::AttachToLog() {
    if (logSink_) return;
    logSink_ = engine::AttachLogSink([this](engine::LogLevel level, std::string_view text) {
        Write({{"kind", "log"}, {"level", engine::LogLevelName(level)}, {"text", text}});
    });
}

}  // namespace app
