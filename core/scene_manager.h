#pragma once
// SceneManager: the core service that changes between the start-up scene and the game scene,
// at once or as an asynchronous load followed frame by frame (see ISceneManager).
// SceneButton: a clickable element that changes to its set-up scene.

#include "core/button_click_listener.h"
#include "core/i_scene_manager.h"
#include "engine/assets/fields_fwd.h"
#include "engine/object/component.h"
#include "engine/routine/routine.h"

namespace AppCore {

class SceneManager : public engine::Component, public ISceneManager {
public:
    /// The single instance, or nullptr when there is none (or it was destroyed).
    static ISceneManager* Instance();

    /// The first SceneManager becomes Instance and is kept across scene changes; a later one
    /// destroys its own object (at the end of the frame) and does nothing else.
    void Awake() override;

    SceneName CurrentScene() const override;
    engine::Event<SceneName>& OnSceneLoadStartedEvent() override { return onSceneLoadStartedEvent_; }
    engine::Event<float>& OnSceneLoadPercentChangedEvent() override {
        return onSceneLoadPercentChangedEvent_;
    }
    engine::Event<LoadSceneResult, SceneName>& OnSceneLoadEndedEvent() override {
        return onSceneLoadEndedEvent_;
    }
    void ChangeScene(SceneName sceneName, bool async) override;

private:
    /// The asynchronous load of one change: starts the engine's load, then raises the progress
    /// once per frame until the load is done, and ends with ended(Success or Failed).
    engine::Routine LoadAsyncScene(SceneName sceneName);

    /// The running LoadAsyncScene, if any.
    engine::RoutineHandle _loadRoutine;
    engine::Event<SceneName> onSceneLoadStartedEvent_;
    engine::Event<float> onSceneLoadPercentChangedEvent_;
    engine::Event<LoadSceneResult, SceneName> onSceneLoadEndedEvent_;
};

/// On each click of the UIButton on its object: ChangeScene(_sceneName, async = true) on the
/// scene manager (an error is logged when there is none).
class SceneButton : public ButtonClickListener {
public:
    static void Describe(engine::FieldTable<SceneButton>& t);

    void Click() override;

    /// Scene to change to.
    SceneName _sceneName = SceneName::InitScene;
};

}  // namespace AppCore
