#pragma once
// Start-up of the application: the Initializer in the start-up scene creates the core
// services, waits for them and for the remote settings, and then changes to the game scene.
//
// The six core services are created, in this order, on scene objects named after them:
// "LogManager", "TimeManager", "DataManager", "SceneManager", "AudioController",
// "InputController". Each keeps itself across scene changes and reaches its single instance
// at once. The loading canvas is loaded from "Prefabs/Canvas_Loading" and stays hidden.

#include <memory>
#include <string>
#include <vector>

#include "core/i_scene_manager.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/object/ref.h"
#include "engine/routine/routine.h"

namespace Game {
class MyRemoteSettings;
}

namespace AppCore {

/// A service that the start-up waits for.
class ILoadableService {
public:
    virtual ~ILoadableService() = default;
    /// Begins loading; the service may start its timed routines on `host`.
    virtual void StartLoad(engine::Component& host) = 0;
    /// True once the service is usable.
    virtual bool IsLoaded() const = 0;
};

/// Marks the loading canvas.
class ILoadingCanvas {
public:
    virtual ~ILoadingCanvas() = default;
};

class LoadingCanvas;

/// Creates the core service objects and loads the loading canvas.
class CoreServices : public ILoadableService {
public:
    static inline const std::string _LOADING_CANVAS_PATH = "Prefabs/Canvas_Loading";

    void StartLoad(engine::Component& host) override;
    /// True when the scene manager exists and the loading canvas has been instantiated.
    bool IsLoaded() const override;

private:
    engine::Routine LoadRoutine();
    engine::Ref<LoadingCanvas> _loadingCanvas;
};

class Initializer : public engine::Component {
public:
    static constexpr SceneName _INITIAL_SCENE = SceneName::InitScene;
    static constexpr SceneName _SCENE_TO_LOAD = SceneName::Game;

    Initializer();

    static void Describe(engine::FieldTable<Initializer>& t);

    /// If an Initializer already ran in this world, destroys this one's scene object and
    /// returns true; otherwise marks the world as initialised and returns false.
    bool InitializedAlreadyCheck();
    /// Sets the target frame rate to 60 and starts loading the services.
    void InitApp();
    /// Changes to the game scene (asynchronously) when running in the start-up scene, then
    /// destroys this Initializer's scene object in every case.
    void OnAllServicesLoaded();

    void Awake() override;

    engine::Ref<Game::MyRemoteSettings> _myRemoteSettings;

private:
    engine::Routine LoadServicesRoutine();

    std::vector<std::unique_ptr<ILoadableService>> _loadableInitServices;
};

/// The loading canvas: kept across scene changes and always hidden, from the frame it is created
/// in (its Start comes a frame later, after that frame is drawn).
class LoadingCanvas : public engine::Component,
                      public ILoadingCanvas,
                      public ISceneLoadStartedListener,
                      public ISceneLoadPercentChangedListener,
                      public ISceneLoadEndedListener {
public:
    /// The single loading canvas, or nullptr.
    static ILoadingCanvas* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnSceneLoadStartedHandler(SceneName sceneName) override;
    void OnSceneLoadPercentChangedHandler(float percent) override;
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) override;

private:
    bool subscribed_ = false;
};

}  // namespace AppCore
