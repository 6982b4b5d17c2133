#pragma once
// Pieces shared by the asset module's loader, resources and scene source (not for game code).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/object/world.h"

namespace engine::assets_internal {

enum class FileKind { Scene, Template };

/// Builds a parsed asset file (see loader.h) without logging. Roots go under `parent`, or are
/// roots of `scene`; a template root without a "name" is called `defaultName`. On success
/// the roots are appended to `roots` (when given).
bool BuildFile(World& world, const Json& json, std::string_view file, FileKind kind, SceneId scene,
               Object* parent, const std::string& defaultName, std::vector<Object*>* roots,
               std::string& error);

/// The cached or newly built template at the resource path, without logging.
Object* LoadTemplate(World& world, const std::string& path, std::string& error);

/// Reads a whole file; false with `error` naming it otherwise.
bool ReadFile(const std::string& file, std::string& bytes, std::string& error);

/// Reading and parsing of one asset file in slices, and the templates it instances or names in
/// {"asset": path} references loaded one per slice; a large one (kSlicedTemplateBytes) in slices
/// of its own: read and parsed, its own templates, and its build, each in a slice. Errors of those template
/// loads are left for the build to report, where the message can name the object that instances it. A
/// template file of at least this many bytes takes several slices to load (see AssetPreparation): its build
/// alone costs a few milliseconds.
inline constexpr size_t kSlicedTemplateBytes = 32 * 1024;

class AssetPreparation {
public:
    /// `path` is the resource path without ".json"; `parent` is the preparation that instances
    /// it, if any (a template that instances itself is then left for the build to refuse).
    AssetPreparation(World& world, std::string path, const AssetPreparation* parent = nullptr);

    /// Does the next slice; returns the fraction of all slices done, counting the build the
    /// owner does last (so it stays below 1).
    float Advance();
    /// Every slice but the build is done, or one failed.
    bool Ready() const { return stage_ == Stage::Ready || failed_; }
    bool Failed() const { return failed_; }
    const std::string& Error() const { return error_; }
    const Json& Content() const { return json_; }
    const std::string& Path() const { return path_; }
    /// The file relative to the asset root, for messages ("Scenes/Game.json").
    const std::string& FileName() const { return fileName_; }

private:
    enum class Stage { Read, Parse, Templates, Ready };
    float Progress() const;

    World& world_;
    std::string path_;
    std::string fileName_;
    Stage stage_ = Stage::Read;
    bool failed_ = false;
    std::string error_;
    std::string text_;
    size_t bytes_ = 0;  // of the file read
    Json json_;
    std::vector<std::string> templates_;
    size_t nextTemplate_ = 0;
    const AssetPreparation* parent_;
    std::unique_ptr<AssetPreparation> template_;  // of templates_[nextTemplate_], under way
};

}  // namespace engine::assets_internal
