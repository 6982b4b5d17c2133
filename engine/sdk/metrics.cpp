#include "engine/sdk/metrics.h"

#include <utility>

namespace engine::sdk {

DesktopMetrics::DesktopMetrics(std::filesystem::path outboxDir) : outboxDir_(std::move(outboxDir)) {}

void DesktopMetrics::Event(const std::string& name, const MetricParams& params) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        std::visit([&values, &name = key](const auto& v) { values[name] = v; }, value);
    }
    nlohmann::json event = {{"kind", "metrics"}, {"name", name}, {"params", std::move(values)}};
    Report(event);
    buffered_.push_back(std::move(event));
}

void DesktopMetrics::Flush() {
    if (outboxDir_.empty() || buffered_.empty() || AppendJsonLines(outboxDir_ / "metrics.jsonl", buffered_)) {
        buffered_.clear();
    }
    Report({{"kind", "metrics"}, {"flush", true}});
}

}  // namespace engine::sdk
