// check_levels: checks the level templates of a folder, or those a game scene lists, in play
// order (see tools/level_check.h), and prints one line per problem. Exit code 0 when every level
// is sound, 1 when a problem was found, 2 for a bad command line.
//
//   build/tools/check_levels assets/Levels
//   build/tools/check_levels --scene assets/Scenes/Game.json

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/log/log.h"
#include "tools/level_check.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks the level templates the game relies on."};
    std::string folder;
    std::string scene;
    auto* levels =
        cli.add_option("levels", folder, "folder of Level<n>.json files (its parent is the asset folder)")
            ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", scene, "a game scene whose _levelList is checked in play order instead")
        ->check(CLI::ExistingFile)
        ->excludes(levels);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }

    // The problems below say everything the loader would log.
    engine::SetLogToStderr(false);
    if (folder.empty() && scene.empty()) {
        std::fprintf(stderr, "check_levels: give a levels folder or --scene\n");
        return 2;
    }
    const auto problems =
        scene.empty() ? Game::Tools::CheckLevelFolder(folder) : Game::Tools::CheckLevelList(scene);
    engine::SetLogToStderr(true);
    for (const auto& problem : problems) std::printf("%s\n", problem.ToString().c_str());
    if (problems.empty()) std::printf("%s: every level is sound\n", (scene.empty() ? folder : scene).c_str());
    return problems.empty() ? 0 : 1;
}
