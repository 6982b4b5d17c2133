#pragma once
// Helpers shared by the SDK tests: a scratch folder, a log recorder and file helpers.

#include <string>
#include <vector>

#include "engine/log/log.h"
#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace engine::sdk::test {

using test_support::ReadJsonLines;
using test_support::ScratchDir;
using test_support::WriteFile;

/// Every log line of one level while it lives.
class LogRecorder {
public:
    explicit LogRecorder(LogLevel level)
        : sink_([this, level](LogLevel l, std::string_view text) {
              if (l == level) lines.emplace_back(text);
          }) {}
    std::vector<std::string> lines;

private:
    ScopedLogSink sink_;
};

}  // namespace engine::sdk::test
