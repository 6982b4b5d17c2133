/*
 * Turns resource paths into templates built in a World and into typed assets, and caches both in
 * one process-wide state. A template goes through an AssetPreparation, which reads the file,
 * parses it and loads the templates it depends on, one Advance at a time; FinishTemplate then
 * builds the tree and caches its root. A synchronous load runs Advance in a loop, while an
 * asynchronous one calls it once per frame from a routine. Typed assets take a shorter path: the
 * file's bytes go to the loader registered for the type, which must therefore be registered before
 * the first load from a file. The shared state has no lock, so all of this must stay on one
 * thread.
 */
#include "engine/assets/resources.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>

#include "engine/assets/internal/asset_files.h"
#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"
#include "engine/log/log.h"
#include "engine/routine/routine.h"

#ifndef VELKARO_ASSET_DIR
#define VELKARO_ASSET_DIR "assets"
#endif

namespace engine {
namespace {

using assets_internal::AssetPreparation;

// Bounds for asset files: the largest level is under 100 KB and nests under 20 deep, so these
// leave room for growth while refusing a file that would exhaust memory or the stack.
constexpr std::size_t kMaxAssetBytes = 64u << 20;
constexpr int kMaxAssetDepth = 64;

struct ResourceState {
    std::string root = VELKARO_ASSET_DIR;
    std::unordered_map<std::string, Ref<Object>> templates;
    std::set<std::string> templatesBeingBuilt;  // to refuse a template that instances itself
    struct Loader {
        std::string extension;
        detail::ErasedAssetLoader load;
    };
    std::unordered_map<std::type_index, Loader> loaders;
    // Keyed by type as well as path, so two asset types can use the same path without meeting. The
    // map is ordered because std::pair has no standard hash.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> assets;
};

ResourceState& State() {
    // Constructed on first use, so a loader registered from another file's static initialiser
    // finds it ready.
    static ResourceState state;
    return state;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

/// The resource path without a trailing ".<extension>".
std::string WithoutExtension(std::string_view path, std::string_view extension) {
    // The dot is checked separately, so only a whole extension is cut: with "json",
    // "Prefabs/A.json" gives "Prefabs/A", while "Prefabs/Ajson" stays as it is.
    if (!extension.empty() && path.size() > extension.size() && EndsWith(path, extension) &&
        path[path.size() - extension.size() - 1] == '.') {
        path.remove_suffix(extension.size() + 1);
    }
    return std::string(path);
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TypeName(const std::type_index& type) {
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && plain ? plain : type.name();
    // __cxa_demangle allocates its result with malloc, so it is released with free, after the copy
    // into out. When demangling fails the pointer is null, which free accepts, and the mangled
    // name is used.
    std::free(plain);
    return out;
}

Object* CachedTemplate(World& world, const std::string& path) {
    const auto& templates = State().templates;
    auto it = templates.find(path);
    if (it == templates.end()) return nullptr;
    Object* root = it->second.Get();
    // There is one entry per path, not one per World. A root that was destroyed, or that lives in
    // another World, counts as a miss, and the next successful build replaces the entry.
    return root && &root->world() == &world ? root : nullptr;
}

/// Builds a prepared template (or takes the cached one, if another load got there first).
Object* FinishTemplate(World& world, const AssetPreparation& prep, std::string& error) {
    // Checked before the failure below, so a preparation that failed still yields the template if
    // another load has built it meanwhile.
    if (Object* cached = CachedTemplate(world, prep.Path())) return cached;
    if (prep.Failed()) {
        error = prep.Error();
        return nullptr;
    }
    std::vector<Object*> roots;
    if (!assets_internal::BuildFile(world, prep.Content(), prep.FileName(),
                                    assets_internal::FileKind::Template, kTemplateScene, nullptr,
                                    BaseName(prep.Path()), &roots, error)) {
        return nullptr;
    }
    // Only a successful build is cached; after a failure the next load starts again from the file.
    State().templates[prep.Path()] = Ref<Object>(roots.front());
    return roots.front();
}

// The request is taken by value so that the coroutine frame shares ownership: the load can finish
// and write its outcome even if the caller has dropped its pointer.
Routine RunLoadAsync(World& world, std::shared_ptr<ResourceRequest> request) {
    AssetPreparation prep(world, request->path);
    while (!prep.Ready()) {
        // Waiting comes before the work, so each slice gets a frame of its own and no file is read
        // in the call that starts the load.
        co_await NextFrame{};
        request->progress = prep.Advance();
    }
    // Keeps the build out of the frame that ran the last preparation slice.
    co_await NextFrame{};
    std::string error;
    Object* root = FinishTemplate(world, prep, error);
    request->progress = 1;
    request->done = true;
    if (root) {
        request->result = Ref<Object>(root);
    } else {
        request->failed = true;
        request->error = error;
        LogError("{}", error);
    }
}

}  // namespace

// --- preparation in slices ------------------------------------------------------------------

namespace assets_internal {

bool ReadFile(const std::string& file, std::string& bytes, std::string& error) {
    OutsideFile read = ReadOutsideFile(file, kMaxAssetBytes);
    if (read.status == OutsideFileStatus::Missing) {
        error = "cannot open " + file;
        return false;
    }
    if (!read.Ok()) {
        error = read.error;
        return false;
    }
    bytes = std::move(read.bytes);
    return true;
}

// fileName_ is derived from path_, so path_ must be declared before it in the class. The parent
// link lets a nested preparation recognise the files that led to it.
AssetPreparation::AssetPreparation(World& world, std::string path, const AssetPreparation* parent)
    : world_(world), path_(WithoutExtension(path, "json")), fileName_(path_ + ".json"), parent_(parent) {}

float AssetPreparation::Progress() const {
    // Read, parse, one share per instanced template (split among its own slices), and the build.
    const int total = 3 + static_cast<int>(templates_.size());
    // With two templates the total is 5. While the second one loads and is itself half done, the
    // result is (2 + 1 + 0.5) / 5 = 0.7. The build's share is never counted here, so a fully
    // prepared file with two templates reports 4 / 5, and RunLoadAsync sets 1 after the build.
    const int stagesDone = stage_ == Stage::Read ? 0 : stage_ == Stage::Parse ? 1 : 2;
    const float done = static_cast<float>(stagesDone + static_cast<int>(nextTemplate_)) +
                       (template_ ? template_->Progress() : 0.0f);
    return done / static_cast<float>(total);
}

float AssetPreparation::Advance() {
    if (Ready()) return Progress();
    switch (stage_) {
        case Stage::Read:
            // The message names the full file, which includes FileName().
            failed_ = !ReadFile(Resources::FileOf(path_, "json"), text_, error_);
            // Recorded now because the parse stage frees the text, and the parent compares this
            // size only after both stages have run.
            bytes_ = text_.size();
            stage_ = Stage::Parse;
            break;
        case Stage::Parse: {
            if (!detail::ParseJson(text_, json_, error_)) {
                failed_ = true;
                error_ = fileName_ + ": " + error_;
            }
            // The parsed document replaces the text, and clear alone would keep the buffer
            // allocated while the templates load over later frames.
            text_.clear();
            text_.shrink_to_fit();
            // The templates this file instances or names in {"asset": path} references, in the
            // order they appear, each loaded in a slice of its own: a scene that lists many
            // templates in a field (the game's levels) does not build them all in its build frame.
            std::set<std::string> seen;
            // Duplicates are judged by the path without its extension, so "A" and "A.json" give
            // one entry. The first spelling is stored and stripped again where it is used. Values
            // that are not strings are passed over.
            const auto add = [&](const Json& path) {
                if (path.is_string() &&
                    seen.insert(WithoutExtension(path.get<std::string>(), "json")).second) {
                    templates_.push_back(path.get<std::string>());
                }
            };
            // A lambda cannot name itself, so it receives itself as an argument in order to
            // recurse. The depth is bounded by the limit ParseJson applies to the document.
            const auto collectAssets = [&](auto& self, const Json& value) -> void {
                if (value.is_array()) {
                    for (const Json& item : value) self(self, item);
                } else if (value.is_object()) {
                    // A reference is {"asset": path} or {"asset": path, "component": type}.
                    const auto asset = value.find("asset");
                    // The size test tells a reference from an ordinary object that happens to have
                    // an "asset" key: {"asset": "A", "volume": 1} has two keys but no "component",
                    // so the limit is 1 and its values are searched like any others.
                    if (asset != value.end() && value.size() <= (value.contains("component") ? 2u : 1u)) {
                        add(*asset);
                        return;
                    }
                    for (const auto& [key, item] : value.items()) self(self, item);
                }
            };
            // Walks one object entry: its own template first, then the references in its
            // components and overrides, then its children, depth first.
            const auto collect = [&](auto& self, const Json& entry) -> void {
                if (!entry.is_object()) return;
                if (auto t = entry.find("template"); t != entry.end()) add(*t);
                for (const char* key : {"components", "overrides"}) {
                    if (auto values = entry.find(key); values != entry.end())
                        collectAssets(collectAssets, *values);
                }
                if (auto children = entry.find("children"); children != entry.end() && children->is_array()) {
                    for (const Json& child : *children) self(self, child);
                }
            };
            // A file with an "objects" array lists several entries; otherwise the document itself
            // is the single entry. For a document that is not an object, end() makes the test
            // fail, and collect then ignores it.
            if (auto objects = json_.is_object() ? json_.find("objects") : json_.end();
                objects != json_.end() && objects->is_array()) {
                for (const Json& entry : *objects) collect(collect, entry);
            } else {
                collect(collect, json_);
            }
            stage_ = templates_.empty() ? Stage::Ready : Stage::Templates;
            break;
        }
        case Stage::Templates: {
            // Errors are left for the build to report, naming the object that instances the template.
            std::string ignored;
            // Those cached already, and one that instances itself (refused by the build), need no slice.
            const auto needless = [&](const std::string& key) {
                bool instancesItself = false;
                // Follows the parents up from this file. If A instances B and B instances A, the
                // preparation of B finds A above it and skips it, which would otherwise nest
                // preparations without end.
                for (const AssetPreparation* p = this; p; p = p->parent_) instancesItself |= p->path_ == key;
                return instancesItself || CachedTemplate(world_, key) ||
                       State().templatesBeingBuilt.contains(key);
            };
            // Several entries may be skipped in one slice. The template_ test keeps an entry that
            // is already partly prepared from being skipped.
            while (!template_ && nextTemplate_ < templates_.size() &&
                   needless(WithoutExtension(templates_[nextTemplate_], "json"))) {
                ++nextTemplate_;
            }
            if (nextTemplate_ == templates_.size()) {
                stage_ = Stage::Ready;
                break;
            }
            if (!template_) {
                // The child keeps a pointer to this preparation, so this one must not move or go
                // away while the child exists.
                template_ = std::make_unique<AssetPreparation>(
                    world_, WithoutExtension(templates_[nextTemplate_], "json"), this);
                template_->Advance();  // read
                template_->Advance();  // and parsed
                // A small one is loaded whole in this slice.
                if (template_->bytes_ >= kSlicedTemplateBytes) break;
                while (!template_->Ready()) template_->Advance();
            } else if (!template_->Ready()) {
                // A large template advances one step per slice. Once it is ready, the next slice
                // takes neither branch and reaches the build below.
                template_->Advance();
                break;
            }
            FinishTemplate(world_, *template_, ignored);
            // An empty template_ is what tells the next slice to open the following entry.
            template_.reset();
            if (++nextTemplate_ == templates_.size()) stage_ = Stage::Ready;
            break;
        }
        case Stage::Ready:
            break;
    }
    return Progress();
}

Object* LoadTemplate(World& world, const std::string& path, std::string& error) {
    const std::string key = WithoutExtension(path, "json");
    if (Object* cached = CachedTemplate(world, key)) return cached;
    auto& building = State().templatesBeingBuilt;
    if (building.contains(key)) {
        error = "template \"" + key + "\" contains itself";
        return nullptr;
    }
    // The key stays in the set through both preparation and build, so a nested LoadTemplate of the
    // same path is refused instead of recursing. It has to be erased on failure too, or the path
    // would be refused from then on.
    building.insert(key);
    AssetPreparation prep(world, key);
    while (!prep.Ready()) prep.Advance();
    Object* root = FinishTemplate(world, prep, error);
    building.erase(key);
    return root;
}

}  // namespace assets_internal

// --- typed assets ---------------------------------------------------------------------------

namespace detail {

bool ParseJson(const std::string& text, Json& out, std::string& error) {
    OutsideJson parsed = ParseOutsideJson(text, {.maxDepth = kMaxAssetDepth, .maxBytes = kMaxAssetBytes});
    if (!parsed.value) {
        error = parsed.error;
        return false;
    }
    // out is assigned only on success; after a failure it keeps its previous value.
    out = std::move(*parsed.value);
    return true;
}

void RegisterErasedLoader(const std::type_index& type, std::string extension, ErasedAssetLoader loader) {
    // Registering a type again replaces its loader, but assets already cached for it stay.
    State().loaders[type] = {std::move(extension), std::move(loader)};
}

void RegisterErasedJsonLoader(const std::type_index& type, std::string extension,
                              ErasedJsonAssetLoader loader) {
    // Wraps the JSON loader as a byte loader, so LoadErasedAsset needs only one kind. A parse
    // error ends the load before the wrapped loader is called.
    RegisterErasedLoader(type, std::move(extension),
                         [loader = std::move(loader)](const std::string& path, const std::string& bytes,
                                                      std::string& error) -> std::shared_ptr<const void> {
                             Json json;
                             if (!ParseJson(bytes, json, error)) return nullptr;
                             return loader(path, json, error);
                         });
}

Json WriteAssetPath(const std::string& path) {
    return path.empty() ? Json() : Json(path);
}

bool ReadErasedAsset(const Json& j, const std::type_index& type, std::string& canonicalPath,
                     std::shared_ptr<const void>& asset, std::string& error) {
    // Cleared first, so that true with an empty asset means "none set", as opposed to false for a
    // failure. In that case canonicalPath is left untouched.
    asset = nullptr;
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return true;
    if (!j.is_string()) {
        error = "expected a resource path (string)";
        return false;
    }
    asset = LoadErasedAsset(type, j.get_ref<const std::string&>(), canonicalPath, error);
    return asset != nullptr;
}

std::shared_ptr<const void> LoadErasedAsset(const std::type_index& type, const std::string& path,
                                            std::string& canonicalPath, std::string& error) {
    ResourceState& state = State();
    auto loader = state.loaders.find(type);
    canonicalPath = loader == state.loaders.end() ? path : WithoutExtension(path, loader->second.extension);
    // The cache is consulted before the missing loader is reported, so an asset added in code is
    // found even when its type has no loader.
    if (auto it = state.assets.find({type, canonicalPath}); it != state.assets.end()) return it->second;
    if (loader == state.loaders.end()) {
        error = "no loader is registered for assets of type " + TypeName(type) + " (\"" + path + "\")";
        return nullptr;
    }
    const std::string file = Resources::FileOf(canonicalPath, loader->second.extension);
    std::string bytes;
    if (!assets_internal::ReadFile(file, bytes, error)) return nullptr;
    std::string err;
    std::shared_ptr<const void> asset = loader->second.load(canonicalPath, bytes, err);
    if (!asset) {
        error = file + ": " + (err.empty() ? "the loader returned nothing" : err);
        return nullptr;
    }
    // Failures return before this point and are not remembered, so a later call tries the file
    // again.
    state.assets[{type, canonicalPath}] = asset;
    return asset;
}

void AddErasedAsset(const std::type_index& type, const std::string& path, std::shared_ptr<const void> asset) {
    ResourceState& state = State();
    auto loader = state.loaders.find(type);
    // The key must be formed as LoadErasedAsset forms it. Without a loader the extension is
    // unknown and "x.wav" is kept whole, so register the loader before adding assets under paths
    // that carry an extension.
    const std::string key =
        loader == state.loaders.end() ? path : WithoutExtension(path, loader->second.extension);
    state.assets[{type, key}] = std::move(asset);
}

}  // namespace detail

// --- Resources ------------------------------------------------------------------------------

const std::string& Resources::Root() {
    return State().root;
}

void Resources::SetRoot(std::string folder) {
    State().root = std::move(folder);
    // Cache keys do not include the root, so old entries would otherwise be returned for paths
    // under the new folder.
    ClearCache();
}

std::string Resources::FileOf(std::string_view path, std::string_view extension) {
    std::string file = State().root;
    if (!file.empty() && file.back() != '/') file += '/';
    // Stripped and then added back, so with root "assets" both "Sounds/Theme" and
    // "Sounds/Theme.wav" give "assets/Sounds/Theme.wav".
    file += WithoutExtension(path, extension);
    if (!extension.empty()) {
        file += '.';
        file += extension;
    }
    return file;
}

Object* Resources::Load(const std::string& path, std::string* error) {
    return Load(World::Current(), path, error);
}

Object* Resources::Load(World& world, const std::string& path, std::string* error) {
    std::string err;
    Object* root = assets_internal::LoadTemplate(world, path, err);
    if (!root) {
        // LoadTemplate only returns its message; logging happens at this entry point.
        LogError("{}", err);
        if (error) *error = err;
    }
    return root;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(const std::string& path) {
    return LoadAsync(World::Current(), path);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(World& world, const std::string& path) {
    auto request = std::make_shared<ResourceRequest>();
    request->path = WithoutExtension(path, "json");
    if (Object* cached = CachedTemplate(world, request->path)) {
        request->result = Ref<Object>(cached);
        request->progress = 1;
        request->done = true;
        return request;
    }
    // Two requests for the same path may be in flight together. Each prepares the file itself, and
    // the later one takes the root the first has built, through the cache check in FinishTemplate.
    world.routines().Start(RunLoadAsync(world, request),
                           RoutineOwner{nullptr, {}, "loading " + request->path});
    return request;
}

void Resources::ClearCache() {
    // Drops only the cached references. Loaders stay registered, and an asset still held through
    // an AssetRef lives until its last holder lets go.
    State().templates.clear();
    State().assets.clear();
}

}  // namespace engine
