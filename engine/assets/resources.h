#pragma once
// Resources: assets by path under one asset root folder.
//
// A resource path is relative to the root and has no extension: "Prefabs/Canvas_Loading" is
// the template file <root>/Prefabs/Canvas_Loading.json. The root defaults to the build's
// asset folder (VELKARO_ASSET_DIR) and can be changed at run time with SetRoot.
//
// Templates. Load builds a template file (format in loader.h) into the World as an object tree
// in scene kTemplateScene: never active, never updated, only a source for Instantiate. Each
// path is built once per World and cached; the cache holds the root by Ref, so a template
// destroyed by the game is built again on its next Load.
//
// Asynchronous loads. LoadAsync spreads the work over frames, each step in the resume pass of
// the World's routines (phase 6 of the frame): the next frame reads the file, the one after
// parses it, then each template it instances or names in an {"asset": path} reference is
// loaded, one per frame, and a last frame builds it. The request's progress counts those steps; a cached
// template completes at once.
//
// Typed assets. Other modules plug their asset types in with RegisterAssetLoader (raw bytes,
// such as WAV clips or images) or RegisterJsonAssetLoader (JSON, such as animation clips)
// under a file extension: with the extension "controller.json", the path
// "Animations/Player" is the file <root>/Animations/Player.controller.json (a path that
// already ends in the extension is taken as is). LoadAsset<T> returns a shared, immutable
// AssetRef<T>, cached per type and path. A field of type AssetRef<T> is written in asset
// JSON as the resource path string (or null / "" for none); Instantiate copies it by path, so
// an asset made in code copies only once AddAsset has put it in the cache under its path.
//
// Everything here runs on the thread that runs the World. Errors are logged and returned.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/assets/fields_fwd.h"
#include "engine/object/world.h"

namespace engine {

/// A shared, immutable asset that knows the resource path it was loaded from.
template <typename T>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const T> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}

    /// The asset, or nullptr when none is set.
    const T* Get() const { return asset_.get(); }
    const T& operator*() const { return *Checked(); }
    const T* operator->() const { return Checked(); }
    explicit operator bool() const { return asset_ != nullptr; }
    /// Resource path without the extension ("" for assets not loaded from a file).
    const std::string& Path() const { return path_; }
    const std::shared_ptr<const T>& Shared() const { return asset_; }

    friend bool operator==(const AssetRef& a, const AssetRef& b) { return a.asset_ == b.asset_; }

private:
    const T* Checked() const {
        if (!asset_) throw std::logic_error("asset reference is not set");
        return asset_.get();
    }

    std::string path_;
    std::shared_ptr<const T> asset_;
};

/// Progress of an asynchronous template load, shared with the caller.
struct ResourceRequest {
    std::string path;
    float progress = 0;  ///< fraction of the load's steps done, in [0, 1]; 1 once done
    bool done = false;
    bool failed = false;
    std::string error;
    Ref<Object> result;  ///< the template root, once done without failure
    Object* Result() const { return result.Get(); }
};

namespace detail {
using ErasedAssetLoader = std::function<std::shared_ptr<const void>(
    const std::string& path, const std::string& bytes, std::string& error)>;
void RegisterErasedLoader(const std::type_index& type, std::string extension, ErasedAssetLoader loader);
/// Loads (or finds in the cache) an asset of `type` without logging; nullptr with `error` set.
std::shared_ptr<const void> LoadErasedAsset(const std::type_index& type, const std::string& path,
                                            std::string& canonicalPath, std::string& error);
void AddErasedAsset(const std::type_index& type, const std::string& path, std::shared_ptr<const void> asset);
/// Parses JSON text; false with a message naming the line and column otherwise.
bool ParseJson(const std::string& text, Json& out, std::string& error);
using ErasedJsonAssetLoader =
    std::function<std::shared_ptr<const void>(const std::string& path, const Json& json, std::string& error)>;
/// As RegisterErasedLoader for JSON files: the bytes are parsed before the loader sees them.
void RegisterErasedJsonLoader(const std::type_index& type, std::string extension,
                              ErasedJsonAssetLoader loader);
/// The JSON form of an asset field: its resource path, or null for no asset.
Json WriteAssetPath(const std::string& path);
/// Reads an asset field of `type`: null or "" give no asset (`asset` empty), a resource path
/// loads it. False with `error` set when the value is not a path or the load fails.
bool ReadErasedAsset(const Json& j, const std::type_index& type, std::string& canonicalPath,
                     std::shared_ptr<const void>& asset, std::string& error);
}  // namespace detail

class Resources {
public:
    /// The asset root folder.
    static const std::string& Root();
    /// Changes the asset root; every cache is forgotten (templates already built stay in
    /// their World but are no longer returned by Load).
    static void SetRoot(std::string folder);
    /// The file of a resource path: <root>/<path>.<extension>.
    static std::string FileOf(std::string_view path, std::string_view extension);

    /// The root of the template at `path` in the current World (built on first use), or
    /// nullptr with `error` set (and logged).
    static Object* Load(const std::string& path, std::string* error = nullptr);
    static Object* Load(World& world, const std::string& path, std::string* error = nullptr);
    /// Starts loading the template at `path` over the coming frames (see above).
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    static std::shared_ptr<ResourceRequest> LoadAsync(World& world, const std::string& path);

    /// The asset of type T at `path` (loaded on first use by T's registered loader), or an
    /// empty AssetRef with `error` set (and logged).
    template <typename T>
    static AssetRef<T> LoadAsset(const std::string& path, std::string* error = nullptr);
    /// Puts an asset made in code in the cache, so LoadAsset (and fields naming the path) find it.
    template <typename T>
    static AssetRef<T> AddAsset(const std::string& path, std::shared_ptr<const T> asset);

    /// Forgets every cached template and asset.
    static void ClearCache();
};

/// Registers how assets of type T load from the bytes of <root>/<path>.<extension>. The
/// loader returns the asset, or nullptr with `error` set; the message gets the file name.
template <typename T>
void RegisterAssetLoader(
    std::string extension,
    std::function<std::shared_ptr<T>(const std::string& path, const std::string& bytes, std::string& error)>
        loader) {
    detail::RegisterErasedLoader(
        std::type_index(typeid(T)), std::move(extension),
        [loader = std::move(loader)](const std::string& path, const std::string& bytes, std::string& error) {
            return std::shared_ptr<const void>(loader(path, bytes, error));
        });
}

/// As RegisterAssetLoader for JSON files: the loader gets the parsed document.
template <typename T>
void RegisterJsonAssetLoader(
    std::string extension,
    std::function<std::shared_ptr<T>(const std::string& path, const Json& json, std::string& error)> loader) {
    detail::RegisterErasedJsonLoader(
        std::type_index(typeid(T)), std::move(extension),
        [loader = std::move(loader)](const std::string& path, const Json& json, std::string& error) {
            return std::shared_ptr<const void>(loader(path, json, error));
        });
}

template <typename T>
AssetRef<T> Resources::LoadAsset(const std::string& path, std::string* error) {
    std::string canonical;
    std::string err;
    auto asset = detail::LoadErasedAsset(std::type_index(typeid(T)), path, canonical, err);
    if (!asset) {
        LogError("{}", err);
        if (error) *error = err;
        return {};
    }
    return AssetRef<T>(std::move(canonical), std::static_pointer_cast<const T>(asset));
}

template <typename T>
AssetRef<T> Resources::AddAsset(const std::string& path, std::shared_ptr<const T> asset) {
    detail::AddErasedAsset(std::type_index(typeid(T)), path, asset);
    return AssetRef<T>(path, std::move(asset));
}

template <typename T>
struct FieldCodec<AssetRef<T>> {
    // The return type is deduced, so this header compiles without the JSON library.
    static auto Write(const AssetRef<T>& a, WriteContext&) { return detail::WriteAssetPath(a.Path()); }
    static bool Read(AssetRef<T>& a, const Json& j, ReadContext&, std::string& error) {
        std::string canonical;
        std::shared_ptr<const void> asset;
        if (!detail::ReadErasedAsset(j, std::type_index(typeid(T)), canonical, asset, error)) return false;
        a = asset ? AssetRef<T>(std::move(canonical), std::static_pointer_cast<const T>(asset))
                  : AssetRef<T>();
        return true;
    }
};

}  // namespace engine
