/*
 * Saves and loads whole files, with both calls resolving their path through the same folder
 * lookup. The lookup runs on every call, so the world current at that moment decides the folder.
 * Stream failures are turned into the exception type that the filesystem calls throw themselves.
 */
#include "util/edata.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"

namespace Game::Extensions::EData {

namespace fs = std::filesystem;

namespace {

fs::path Resolve(std::string_view assetFolderPath) {
    return PersistentDataFolder() / fs::path(assetFolderPath);
}

[[noreturn]] void Fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

}  // namespace

fs::path PersistentDataFolder() {
    // Current is asked for only once a world exists; a world without the module falls through to
    // the default folder.
    if (engine::World::HasCurrent()) {
        if (auto* prefs = engine::World::Current().GetModule<engine::PrefsModule>())
            return prefs->prefs().DataDir();
    }
    return engine::DefaultDataDir();
}

void Save(std::string_view assetFolderPath, std::span<const std::uint8_t> bytes) {
    const fs::path file = Resolve(assetFolderPath);
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    // The temporary file sits beside its target, "a.dat" giving "a.dat.tmp", so the final rename
    // stays within one folder.
    fs::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) Fail("EData::Save: cannot open", temporary, errno ? errno : EIO);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a late write failure shows in the stream state
        // before the old file is replaced.
        out.close();
        if (!out) {
            // The error number is kept before the removal, which could overwrite it.
            const int error = errno ? errno : EIO;
            std::error_code ignored;
            fs::remove(temporary, ignored);
            Fail("EData::Save: cannot write", temporary, error);
        }
    }
    fs::rename(temporary, file);
}

std::vector<std::uint8_t> Load(std::string_view assetFolderPath) {
    const fs::path file = Resolve(assetFolderPath);
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("EData::Load: cannot open", file, errno ? errno : ENOENT);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("EData::Load: cannot read", file, errno ? errno : EIO);
    return bytes;
}

}  // namespace Game::Extensions::EData
