#pragma once
// The level check: what the game relies on in the level templates, checked without playing.
//
// Each template is built (not activated: no component hook runs) from its JSON file with the
// real loader and the real component types, and its objects and set-up fields are examined:
//   - the file builds (a reference to an id the file lacks, an unknown field ... fail the build);
//   - exactly one object is tagged "Finish", its origin 1.5 above the ground (the skip advert
//     puts the player at the origin + (1, -1.5), which must be on the ground);
//   - every slow-motion zone has enemies, a dash path of at least one point more than its group
//     (element 0 is the player's placeholder), and, with a hostage, a second path as long;
//   - every enemy and hostage belongs to exactly one zone (a stray enemy would be selected by
//     the next group's line and complete that group too early; a stray hostage is never reset);
//   - no list of references holds an empty entry, and no reference leads out of the level;
//   - every checkpoint's restart point stands on ground;
//   - every hanging crate has a rope to drop it, and one over an enemy has its rope before the
//     zone guarding that enemy (it is down before the slow motion begins);
//   - every trigger that is not a target (zones, markers, props) is on the ignore-ray-cast
//     layer, so lines drawn across a group reach its enemies;
//   - the levels continue one another: a level's ground lies under the point its player starts
//     from, the previous level's finish (the first level of each setting: the default
//     checkpoint), and
//     reaches back a little behind it, where the player is when it touches the finish;
//   - from level 4 on, every level but the duels (the last of each setting) has a group whose hostage
//     stands in the straight line from its first to its last enemy, so a careless stroke
//     crosses her;
//   - the boss duels' rules (tools/duel_check.h).
//
//   auto problems = Game::Tools::CheckLevelFolder("assets/Levels");
//   for (const auto& p : problems) std::puts(p.ToString().c_str());

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Game::Tools {

/// The player's feet when level 0 is built (the default stored checkpoint), world units.
inline constexpr glm::vec2 kFirstStart{-35.5f, 1.6f};

/// One fault of one level template.
struct LevelProblem {
    std::string file;    ///< the level file, as given
    std::string object;  ///< name path of the object from the level's root ("" for the level)
    std::string message;
    /// "<file>: object \"<object>\": <message>", or "<file>: <message>" for the level as a whole.
    std::string ToString() const;
};

/// The level templates in `levelsFolder`: files named Level<n>.json, ordered by n.
std::vector<std::string> FindLevelFiles(const std::string& levelsFolder);

/// Checks the level templates `files`, given in play order, the first being level 0
/// (continuity runs from `firstStart` through each file's finish, and starts again from
/// `firstStart` at the first level of each setting). The settings come from the campaign file
/// `assetRoot`/Data/Campaign.json (core/campaign.h); a bad one is the only problem reported.
/// Templates the levels instance ("Prefabs/Enemy") are read from the asset folder `assetRoot`.
/// Returns every problem found; empty when all is well.
std::vector<LevelProblem> CheckLevelFiles(const std::vector<std::string>& files, const std::string& assetRoot,
                                          glm::vec2 firstStart = kFirstStart);

/// CheckLevelFiles over FindLevelFiles(levelsFolder), with the folder's parent as the asset
/// folder. A folder without level files is a problem of its own.
std::vector<LevelProblem> CheckLevelFolder(const std::string& levelsFolder,
                                           glm::vec2 firstStart = kFirstStart);

/// The level templates that the game scene `gameScene` (a scene file) lists in its
/// `_levelList`, as files of the scene's asset folder, in play order. Empty with `error` set
/// when the scene cannot be read or lists no levels.
std::vector<std::string> LevelListFiles(const std::string& gameScene, std::string& error);

/// Checks the levels of the game scene's `_levelList` in play order. The first level of each
/// setting starts from the default checkpoint (the game resets it there), every other level
/// from the finish of the entry before it; the list must hold the campaign's number of levels.
std::vector<LevelProblem> CheckLevelList(const std::string& gameScene);

}  // namespace Game::Tools
