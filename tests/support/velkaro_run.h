#pragma once
// Runs the velkaro executable as a separate process, as a player starting the game again does.
// The test target defines VELKARO_BINARY as the executable's path.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/files.h"

namespace test_support {

struct VelkaroRun {
    int exitCode = -1;
    std::string output;  ///< stdout and stderr together
};

/// Runs the executable with `args` (each quoted for the shell) and waits for it to end.
/// `outputFile` takes what it prints.
inline VelkaroRun RunVelkaro(const std::vector<std::string>& args, const std::filesystem::path& outputFile) {
    std::string command = "'" VELKARO_BINARY "'";
    for (const std::string& a : args) command += " '" + a + "'";
    command += " >'" + outputFile.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    VelkaroRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

/// The stored values a new start of the game finds in `dataDir`: the folder is copied to
/// `scratch` (so the running game's folder is left alone), the game is started on the copy and
/// run for two seconds, until its game scene is up, and the "values" of its closing "prefs"
/// trace line are returned (null when the run failed).
inline nlohmann::json StoredAfterRestart(const std::filesystem::path& dataDir,
                                         const std::filesystem::path& scratch) {
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::copy(dataDir, scratch / "data", std::filesystem::copy_options::recursive);
    const std::filesystem::path trace = scratch / "trace.jsonl";
    const VelkaroRun run = RunVelkaro({"--headless", "--offline", "--seconds", "2", "--data-dir",
                                       (scratch / "data").string(), "--trace", trace.string()},
                                      scratch / "output.txt");
    if (run.exitCode != 0) return nullptr;
    for (const nlohmann::json& line : ReadJsonLines(trace)) {
        if (line.value("kind", "") == "prefs") return line["values"];
    }
    return nullptr;
}

}  // namespace test_support
