#pragma once
// The engine log: info, warning and error lines.
//
// Every line goes to stderr (unless muted) and to each attached sink, in the order the sinks
// were attached. Sinks are how tests and the run trace read the log. Logging from inside a
// sink is allowed and is delivered to the other sinks only (no recursion into the same sink).

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view text)>;

/// Handle of an attached sink; pass it to DetachLogSink.
using LogSinkId = int;

/// Adds a sink that receives every later line. Returns its id.
LogSinkId AttachLogSink(LogSink sink);
/// Removes a sink; unknown ids are ignored.
void DetachLogSink(LogSinkId id);

/// Turns the stderr copy of each line off (tests, traces) or on (the default).
void SetLogToStderr(bool enabled);

void Log(LogLevel level, std::string_view text);

inline void LogInfo(std::string_view text) {
    Log(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
    Log(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
    Log(LogLevel::Error, text);
}

template <typename... Args>
void LogInfo(fmt::format_string<Args...> f, Args&&... args) {
    Log(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
    Log(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
    Log(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

/// Attaches a sink for its lifetime (tests).
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink sink) : id_(AttachLogSink(std::move(sink))) {}
    ~ScopedLogSink() { DetachLogSink(id_); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSinkId id_;
};

}  // namespace engine
