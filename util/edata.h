#pragma once
// EData: whole-file save and load under the application's persistent data folder.
//
// The data folder is the one the running game keeps its preference store in: the data folder
// of the PrefsModule plugged into World::Current() when there is one, else
// engine::DefaultDataDir(). Paths are relative to it (an absolute path is used as it is).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace Game::Extensions::EData {

/// The folder Save and Load resolve their paths against (see above).
std::filesystem::path PersistentDataFolder();

/// Writes `bytes` as the whole content of the file at `assetFolderPath` in the data folder,
/// replacing it. Missing folders on the way are created. The bytes go to a temporary file
/// first, which then replaces the old one in one step, so a crash mid-write never leaves a
/// cut-short file. Throws std::filesystem::filesystem_error when the disk refuses.
void Save(std::string_view assetFolderPath, std::span<const std::uint8_t> bytes);

/// The whole content of the file at `assetFolderPath` in the data folder. Throws
/// std::filesystem::filesystem_error when it does not exist or cannot be read.
std::vector<std::uint8_t> Load(std::string_view assetFolderPath);

}  // namespace Game::Extensions::EData
