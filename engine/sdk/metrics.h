#pragma once
// Mobile metrics: named events with parameters, buffered until flushed.
//
// Each event is reported at once as {"kind":"metrics","name":"level_finish","params":{...}};
// each flush as {"kind":"metrics","flush":true}. Parameters keep the order they are given in,
// in the event and in the outbox line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/sdk/stand_in.h"

namespace engine::sdk {

using MetricValue = std::variant<int, std::string>;
/// Parameters in the order the event lists them (a dictionary that keeps insertion order).
using MetricParams = std::vector<std::pair<std::string, MetricValue>>;

class Metrics : public SdkStandIn {
public:
    /// Buffers the event `name` with its parameters.
    virtual void Event(const std::string& name, const MetricParams& params = {}) = 0;
    /// Sends every buffered event.
    virtual void Flush() = 0;
};

/// Metrics on desktop: Flush appends the buffered events, as their report objects, to
/// <outbox>/metrics.jsonl. Events that could not be written stay buffered for the next flush.
class DesktopMetrics : public Metrics {
public:
    /// An empty `outboxDir` keeps events in the report only.
    explicit DesktopMetrics(std::filesystem::path outboxDir = {});

    void Event(const std::string& name, const MetricParams& params = {}) override;
    void Flush() override;
    /// Events waiting for the next flush.
    size_t BufferedCount() const { return buffered_.size(); }

private:
    std::filesystem::path outboxDir_;
    std::vector<nlohmann::ordered_json> buffered_;
};

/// Desktop metrics without outbox that keeps what it reported.
using RecordingMetrics = Recording<DesktopMetrics>;

}  // namespace engine::sdk
