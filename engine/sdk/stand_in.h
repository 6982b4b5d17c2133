#pragma once
// What every SDK stand-in shares: a report sink, guarded callbacks, the recording wrapper and
// the outbox files.
//
// Each stand-in reports every call it is asked and every outcome as one JSON object (for
// example {"kind":"haptic","impact":"Light"}) to the sink set with SetReport; the app writes
// them as lines of the run trace. A Recording<Kit> also keeps those objects for tests to read.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::sdk {

using SdkReport = std::function<void(const nlohmann::json&)>;

/// Runs `fn`. An exception escaping it is logged as an error naming `what` and goes no further,
/// so a faulty game callback cannot break the frame that raised it.
void CallGuarded(std::string_view what, const std::function<void()>& fn);

/// Appends each object as one line of `file` (JSON lines), creating missing folders. The lines
/// go in whole or not at all: when a write fails (a full disk) the file is cut back to its old
/// length, and a last line left cut short by a crash is dropped (with a warning) before the new
/// ones are added. Only a regular file is written: a link at `file` is not followed and a FIFO
/// is not waited on. Logs a warning and returns false when the lines could not be written.
bool AppendJsonLines(const std::filesystem::path& file, const std::vector<nlohmann::json>& objects);
/// The same for objects whose keys keep the order they were added in.
bool AppendOrderedJsonLines(const std::filesystem::path& file,
                            const std::vector<nlohmann::ordered_json>& objects);

class SdkStandIn {
public:
    virtual ~SdkStandIn() = default;

    /// Sets where reports go; an empty function drops them.
    void SetReport(SdkReport report) { report_ = std::move(report); }

    /// Advances the stand-in by one frame of `realSeconds` (unscaled). Game callbacks and events
    /// of a stand-in fire from here or from the call that causes them, never from another thread.
    virtual void Update(float realSeconds) { (void)realSeconds; }

protected:
    /// Hands `object` to the report sink.
    virtual void Report(const nlohmann::json& object) const;

private:
    SdkReport report_;
};

/// A stand-in that also keeps every object it reports, oldest first.
template <typename Kit>
class Recording : public Kit {
public:
    using Kit::Kit;

    const std::vector<nlohmann::json>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

protected:
    void Report(const nlohmann::json& object) const override {
        calls_.push_back(object);
        Kit::Report(object);
    }

private:
    // Const reporters (such as remote-value reads) are recorded too.
    mutable std::vector<nlohmann::json> calls_;
};

}  // namespace engine::sdk
