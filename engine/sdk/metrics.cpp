#include "engine/sdk/metrics.h"

#include <utility>

namespace engine::sdk {

DesktopMetrics::DesktopMetrics(std::filesystem::path outboxDir) : outboxDir_(std::move(outboxDir)) {}

void DesktopMetrics::Event(const std::string& name, const MetricParams& params) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit([&values, &name = key](const auto& v) { values[name] = v; }, value);
    }
    nlohmann::ordered_json event = {{"kind", "metrics"}, {"name", name}, {"params", std::move(values)}};
    // The report sink takes plain JSON objects, which order their keys; the outbox keeps the
    // event as given.
    Report(nlohmann::json(event));
    buffered_.push_back(std::move(event));
}

void DesktopMetrics::Flush() {
    if (outboxDir_.empty() || buffered_.empty() ||
        AppendOrderedJsonLines(outboxDir_ / "metrics.jsonl", buffered_)) {
        buffered_.clear();
    }
    Report({{"kind", "metrics"}, {"flush", true}});
}

}  // namespace engine::sdk
