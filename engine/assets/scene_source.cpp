/*
 * Serves scenes by name from files: the returned source maps a name to a file, refuses it when
 * that file is absent, and otherwise hands back a preparation that loads step by step. The caller
 * repeats Advance until Ready or Failed, then calls Build once to create the objects. Errors reach
 * the caller through the string arguments.
 */
#include "engine/assets/scene_source.h"

#include <filesystem>

#include "engine/assets/internal/asset_files.h"
#include "engine/assets/resources.h"
#include "engine/log/log.h"

namespace engine {
namespace {

class JsonScenePreparation final : public ScenePreparation {
public:
    JsonScenePreparation(World& world, std::string path) : prep_(world, std::move(path)) {}

    float Advance() override { return prep_.Advance(); }
    bool Ready() const override { return prep_.Ready(); }
    bool Failed(std::string& error) const override {
        if (prep_.Failed()) error = prep_.Error();
        return prep_.Failed();
    }

    bool Build(World& world, std::string& error) override {
        // A failed preparation has no usable content, so its stored error is passed on and nothing
        // is built.
        bool ok = !prep_.Failed();
        if (ok) {
            ok = assets_internal::BuildFile(world, prep_.Content(), prep_.FileName(),
                                            assets_internal::FileKind::Scene, world.ActiveScene(), nullptr,
                                            "Object", nullptr, error);
        } else {
            error = prep_.Error();
        }
        if (!ok) LogError("{}", error);
        return ok;
    }

private:
    assets_internal::AssetPreparation prep_;
};

}  // namespace

SceneSource JsonSceneSource(World& world) {
    // The closure holds the world by reference, so the world must outlive the source.
    return [&world](const std::string& name, std::string& error) -> std::unique_ptr<ScenePreparation> {
        const std::string path = "Scenes/" + name;
        const std::string file = Resources::FileOf(path, "json");
        std::error_code ec;
        // With an error code the test does not throw: a path that cannot be examined counts as
        // missing.
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "no scene file " + file;
            return nullptr;
        }
        return std::make_unique<JsonScenePreparation>(world, path);
    };
}

}  // namespace engine
