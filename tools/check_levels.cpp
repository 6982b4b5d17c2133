// check_levels: checks the level templates of a folder (see tools/level_check.h) and prints one
// line per problem. Exit code 0 when every level is sound, 1 when a problem was found, 2 for a
// bad command line.
//
//   build/tools/check_levels assets/Levels

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/log/log.h"
#include "tools/level_check.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks the level templates the game relies on."};
    std::string folder;
    cli.add_option("levels", folder, "folder of Level<n>.json files (its parent is the asset folder)")
        ->required()
        ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // The problems below say everything the loader would log.
    engine::SetLogToStderr(false);
    const auto problems = Game::Tools::CheckLevelFolder(folder);
    engine::SetLogToStderr(true);
    for (const auto& problem : problems) std::printf("%s\n", problem.ToString().c_str());
    if (problems.empty()) std::printf("%s: every level is sound\n", folder.c_str());
    return problems.empty() ? 0 : 1;
}
