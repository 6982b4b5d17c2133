#pragma once
// The engine log recorded for a test.

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/log.h"

namespace test_support {

/// Every log line while it lives, with its level, in order. The stderr copy of the log is
/// muted meanwhile (and turned back on when it goes).
class LogCapture {
public:
    LogCapture()
        : sink_([this](engine::LogLevel level, std::string_view text) { lines.emplace_back(level, text); }) {
        engine::SetLogToStderr(false);
    }
    ~LogCapture() { engine::SetLogToStderr(true); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::pair<engine::LogLevel, std::string>> lines;

    /// Lines whose whole text is `text`, of any level.
    int Count(std::string_view text) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.second == text; }));
    }
    /// Lines of `level`.
    int CountLevel(engine::LogLevel level) const {
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.first == level; }));
    }
    /// Whether a line's whole text is `text`.
    bool Has(std::string_view text) const { return Count(text) > 0; }
    /// Whether a line of `level` contains `part`.
    bool Contains(engine::LogLevel level, std::string_view part) const {
        return std::any_of(lines.begin(), lines.end(), [&](const auto& l) {
            return l.first == level && l.second.find(part) != std::string::npos;
        });
    }
    /// The texts of the lines of `level`, in order.
    std::vector<std::string> Texts(engine::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : lines) {
            if (l == level) out.push_back(text);
        }
        return out;
    }
    /// The texts of the error lines, for a readable failure message.
    std::vector<std::string> Errors() const { return Texts(engine::LogLevel::Error); }
    void Clear() { lines.clear(); }

private:
    engine::ScopedLogSink sink_;
};

}  // namespace test_support
