#pragma once
// Scene changes: the application's two scenes, the results of a change, and the scene manager's
// interface with its three events.

#include <optional>
#include <string_view>

#include "engine/event/event.h"

namespace AppCore {

/// The application's scenes. Each value's name is also the engine scene's name.
enum class SceneName : int {
    InitScene = 0,
    Game = 1,
};

/// "InitScene" or "Game".
std::string_view ToString(SceneName sceneName);
/// The value whose name is `name` exactly, or nothing.
std::optional<SceneName> ParseSceneName(std::string_view name);

/// How a scene change ended.
enum class LoadSceneResult : int {
    Success = 0,      ///< the scene was loaded
    Failed = 1,       ///< the engine refused the load; the error was logged
    Interrupted = 2,  ///< a running asynchronous load was abandoned for a new change
};

/// Handler shapes for components that react to scene changes. Implementing one subscribes
/// nothing: the component still subscribes its handler to the scene manager's event.
class ISceneLoadStartedListener {
public:
    virtual ~ISceneLoadStartedListener() = default;
    virtual void OnSceneLoadStartedHandler(SceneName sceneName) = 0;
};

class ISceneLoadPercentChangedListener {
public:
    virtual ~ISceneLoadPercentChangedListener() = default;
    /// `percent` is the load progress as a fraction from 0 to 1.
    virtual void OnSceneLoadPercentChangedHandler(float percent) = 0;
};

class ISceneLoadEndedListener {
public:
    virtual ~ISceneLoadEndedListener() = default;
    virtual void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) = 0;
};

class ISceneManager {
public:
    virtual ~ISceneManager() = default;

    /// The engine's active scene. Any name other than "InitScene" and "Game" (also the empty
    /// name before the first load) is logged as a warning and reads as Game: only the start-up
    /// scene itself counts as InitScene, so start-up never leaves a scene it does not know.
    virtual SceneName CurrentScene() const = 0;

    /// Raised when a change begins, with the scene asked for.
    virtual engine::Event<SceneName>& OnSceneLoadStartedEvent() = 0;
    /// Raised once per frame while an asynchronous load runs, with its progress (0 to 1). The
    /// frame in which the load is done raises only the ended event.
    virtual engine::Event<float>& OnSceneLoadPercentChangedEvent() = 0;
    /// Raised when a change ends, with its result and the scene.
    virtual engine::Event<LoadSceneResult, SceneName>& OnSceneLoadEndedEvent() = 0;

    /// Changes to `sceneName`. A still-running asynchronous load is abandoned first and reported
    /// as ended(Interrupted, sceneName) (the engine's own load it began is not cancelled). Then
    /// started(sceneName) is raised. With `async` the load runs over the coming frames (its
    /// first step inside this call) and ends with ended(Success or Failed); without it the scene
    /// is replaced inside this call and ended(Success or Failed) is raised before returning.
    /// Engine errors are logged at error level with their own text.
    virtual void ChangeScene(SceneName sceneName, bool async) = 0;
};

}  // namespace AppCore
