#include "engine/log/log.h"

#include <cstdio>
#include <vector>

namespace engine {
namespace {

struct SinkEntry {
    LogSinkId id;
    LogSink sink;
    bool busy = false;  // set while the sink runs, so a line it logs does not come back to it
};

struct LogState {
    std::vector<SinkEntry> sinks;
    LogSinkId nextId = 1;
    bool toStderr = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

LogSinkId AttachLogSink(LogSink sink) {
    auto& s = State();
    s.sinks.push_back({s.nextId, std::move(sink)});
    return s.nextId++;
}

void DetachLogSink(LogSinkId id) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void SetLogToStderr(bool enabled) {
    State().toStderr = enabled;
}

void Log(LogLevel level, std::string_view text) {
    auto& s = State();
    if (s.toStderr) {
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), static_cast<int>(text.size()),
                     text.data());
    }
    // Index loop with an id check: a sink may attach or detach sinks while it runs.
    for (size_t i = 0; i < s.sinks.size(); ++i) {
        if (s.sinks[i].busy) continue;
        const LogSinkId id = s.sinks[i].id;
        s.sinks[i].busy = true;
        LogSink sink = s.sinks[i].sink;  // a copy survives the sink detaching itself
        sink(level, text);
        for (auto& e : s.sinks) {
            if (e.id == id) e.busy = false;
        }
    }
}

}  // namespace engine
