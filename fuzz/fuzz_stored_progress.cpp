// A prefs.json found on disk, taken as far as the game takes it when it starts: the store opens
// it (moving damage aside, falling back on the backup), the start-up repairs check its values,
// and the store and the dojo load their lists from it and equip what it says. None of that may
// crash, hang or leave an equipped item that is not owned.
//
// An input that is a JSON object with "values" gets the right checksum before it is stored, so
// mutated values get past the checksum to the repairs and the lists instead of being refused as
// damage; other inputs are stored as they are. Each input gets a world of its own over a data
// folder in memory (/dev/shm when there is one); the store's writes go to a file system that
// keeps nothing, so no input pays for fsync.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "core/stored_values.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"
#include "store/rooms_manager.h"
#include "store/store.h"

namespace {

// Every write step succeeds and nothing reaches the disk.
class NoDisk final : public engine::PrefsFileSystem {
public:
    std::error_code CreateDirectories(const std::filesystem::path&) override { return {}; }
    std::error_code WriteFileSynced(const std::filesystem::path&, std::string_view) override { return {}; }
    std::error_code Rename(const std::filesystem::path&, const std::filesystem::path&) override { return {}; }
    std::error_code SyncDirectory(const std::filesystem::path&) override { return {}; }
};

std::filesystem::path gDataDir;

// The input as a file the store accepts the checksum of, when it has the file's shape.
std::string WithItsChecksum(std::string_view text) {
    engine::OutsideJson parsed = engine::ParseOutsideJson(text);
    if (!parsed.value || !parsed.value->is_object() || !parsed.value->contains("values"))
        return std::string(text);
    nlohmann::json& file = *parsed.value;
    file["checksum"] = fmt::format("crc32:{:08x}", engine::Crc32(file["values"].dump()));
    return file.dump();
}

bool Owns(const std::vector<int>& list, int number) {
    return std::find(list.begin(), list.end(), number) != list.end();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::SetLogToStderr(false);
    app::RegisterAllComponents();
    const std::filesystem::path shm = "/dev/shm";
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    gDataDir = base / ("velkaro-fuzz-stored-" + std::to_string(::getpid()));
    std::filesystem::create_directories(gDataDir);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(gDataDir, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        const std::string text = WithItsChecksum(std::string_view(reinterpret_cast<const char*>(data), size));
        std::ofstream file(gDataDir / "prefs.json", std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    engine::World world;
    engine::Prefs& prefs = world.AddModule<engine::PrefsModule>(gDataDir, std::make_shared<NoDisk>()).prefs();
    AppCore::RepairStoredValues(prefs);

    engine::Object& holder = world.CreateObject("FuzzStore");
    Game::Store& store = holder.AddComponent<Game::Store>();
    holder.AddComponent<Game::RoomsManager>();
    // What the store equips must be what it owns, item 0 always among it.
    for (const auto& [list, key] : {std::pair{&store.UnlockedSkinsStoreIndexes(), "SkinIndex"},
                                    std::pair{&store.UnlockedSwordsStoreIndexes(), "SwordIndex"},
                                    std::pair{&store.UnlockedTrailsStoreIndexes(), "TrailIndex"}}) {
        if (!Owns(*list, 0) || !Owns(*list, prefs.GetInt(key, 0))) std::abort();
    }
    world.Step(0.0f);
    return 0;
}
