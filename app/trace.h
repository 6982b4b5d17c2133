#pragma once
// The run trace: one JSON object per line for each thing that happened, so a script can check a
// run. Every line carries "t" (seconds of the world's real clock since start), "frame" and
// "kind". Writers elsewhere hand over the object without those three fields.

#include <nlohmann/json_fwd.hpp>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/log/log.h"
#include "engine/time/time.h"

namespace app {

class Trace {
public:
    /// Opens `path` for writing (truncating it). On failure `Ok()` is false and `Error()` says why;
    /// a FIFO without a reader fails at once.
    explicit Trace(const std::filesystem::path& path);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool Ok() const { return file_ != nullptr; }
    const std::string& Error() const { return error_; }

    /// Stamps lines with these clocks from now on.
    void Follow(const engine::Time& time) { time_ = &time; }
    /// Writes `event` (an object with "kind") as one line, stamped with "t" and "frame".
    void Write(nlohmann::json event);

    /// Writes every log line as {"kind":"log","level":…,"text":…} while attached.
    void AttachToLog();

private:
    std::FILE* file_ = nullptr;
    std::string error_;
    const engine::Time* time_ = nullptr;
    std::optional<engine::LogSinkId> logSink_;
};

}  // namespace app
