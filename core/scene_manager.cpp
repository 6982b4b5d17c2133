#include "core/scene_manager.h"

#include <memory>
#include <string>

#include "engine/assets/fields.h"
#include "engine/log/log.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"

namespace AppCore {

namespace {
engine::Ref<SceneManager> gSceneManager;
}  // namespace

std::string_view ToString(SceneName sceneName) {
    switch (sceneName) {
        case SceneName::InitScene:
            return "InitScene";
        case SceneName::Game:
            return "Game";
    }
    return "?";
}

std::optional<SceneName> ParseSceneName(std::string_view name) {
    for (SceneName value : {SceneName::InitScene, SceneName::Game}) {
        if (ToString(value) == name) return value;
    }
    return std::nullopt;
}

ISceneManager* SceneManager::Instance() {
    return gSceneManager.Get();
}

void SceneManager::Awake() {
    engine::ClaimSingleInstance(gSceneManager, *this, engine::CopyRemoval::EndOfFrame);
}

SceneName SceneManager::CurrentScene() const {
    const std::string& name = world().ActiveSceneName();
    if (const auto parsed = ParseSceneName(name)) return *parsed;
    engine::LogWarning("the active scene '{}' is neither InitScene nor Game; it counts as Game", name);
    return SceneName::Game;
}

void SceneManager::ChangeScene(SceneName sceneName, bool async) {
    if (_loadRoutine.IsRunning()) {
        StopRoutine(_loadRoutine);
        _loadRoutine = {};
        onSceneLoadEndedEvent_.Raise(LoadSceneResult::Interrupted, sceneName);
    }
    onSceneLoadStartedEvent_.Raise(sceneName);

    if (async) {
        engine::RoutineHandle handle = StartRoutine(LoadAsyncScene(sceneName));
        if (!handle) {
            // The engine refused to run a routine here (this component is inactive); it logged why.
            onSceneLoadEndedEvent_.Raise(LoadSceneResult::Failed, sceneName);
            return;
        }
        // A load that already ended in its first step is not stored: its ended handlers may
        // have started a newer change, whose handle must stay.
        if (handle.IsRunning()) _loadRoutine = handle;
        return;
    }

    std::string error;
    if (world().LoadScene(std::string(ToString(sceneName)), &error)) {
        onSceneLoadEndedEvent_.Raise(LoadSceneResult::Success, sceneName);
    } else {
        engine::LogError(error);
        onSceneLoadEndedEvent_.Raise(LoadSceneResult::Failed, sceneName);
    }
}

engine::Routine SceneManager::LoadAsyncScene(SceneName sceneName) {
    const std::shared_ptr<engine::SceneLoad> load = world().LoadSceneAsync(std::string(ToString(sceneName)));
    while (!load->done) {
        onSceneLoadPercentChangedEvent_.Raise(load->progress);
        co_await engine::NextFrame{};
    }
    // Cleared before the ended event, so a change asked for by its handlers is no interruption.
    _loadRoutine = {};
    // A refused start and a scene that could not be built both end as a failure.
    if (load->failed) {
        engine::LogError(load->error);
        onSceneLoadEndedEvent_.Raise(LoadSceneResult::Failed, sceneName);
    } else {
        onSceneLoadEndedEvent_.Raise(LoadSceneResult::Success, sceneName);
    }
}

void SceneButton::Describe(engine::FieldTable<SceneButton>& t) {
    t.Field("_sceneName", &SceneButton::_sceneName);
}

void SceneButton::Click() {
    ISceneManager* sceneManager = SceneManager::Instance();
    if (!sceneManager) {
        engine::LogError("SceneButton '{}': there is no scene manager to change the scene", ObjectName());
        return;
    }
    sceneManager->ChangeScene(_sceneName, true);
}

}  // namespace AppCore
