#include "core/service_bootstrap.h"

#include "core/audio_controller.h"
#include "core/data_manager.h"
#include "core/input_controller.h"
#include "core/log_manager.h"
#include "core/scene_manager.h"
#include "core/time_manager.h"
#include "engine/assets/fields.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/resources.h"
#include "engine/object/single_instance.h"
#include "engine/object/world.h"
#include "engine/sdk/sdk_module.h"
#include "services/my_remote_settings.h"

namespace AppCore {
namespace {

engine::Ref<LoadingCanvas>& LoadingCanvasInstance() {
    static engine::Ref<LoadingCanvas> instance;
    return instance;
}

// The record of a world whose services were started: the first Initializer to wake adds it,
// so a start-up scene loaded again never starts the services twice. It lives and dies with its
// world, so the next world made in the same process (a second application, a test) starts clean.
struct ServicesStartedRecord : engine::Module {};

template <typename Service>
void CreateService(engine::World& world, const char* name) {
    world.CreateObject(name).AddComponent<Service>();
}

}  // namespace

// --- CoreServices -----------------------------------------------------------------------------

void CoreServices::StartLoad(engine::Component& host) {
    engine::World& world = host.world();
    CreateService<LogManager>(world, "LogManager");
    CreateService<TimeManager>(world, "TimeManager");
    CreateService<DataManager>(world, "DataManager");
    CreateService<SceneManager>(world, "SceneManager");
    CreateService<AudioController>(world, "AudioController");
    CreateService<InputController>(world, "InputController");
    host.StartRoutine(LoadRoutine());
}

engine::Routine CoreServices::LoadRoutine() {
    auto request = engine::Resources::LoadAsync(_LOADING_CANVAS_PATH);
    // The frame keeps the request; the condition only looks at it. (g++ 12 destroys a closure
    // written in a co_await operand twice, so it must own nothing.)
    const engine::ResourceRequest* pending = request.get();
    co_await engine::WaitUntil{[pending] { return pending->done; }};
    // A missing template leaves the canvas unset: start-up then waits here for good, and the
    // load has logged which file it could not read.
    if (engine::Object* loaded = request->Result()) {
        if (engine::Object* canvas = engine::Instantiate(*loaded)) {
            _loadingCanvas = canvas->GetComponent<LoadingCanvas>();
        }
    }
}

bool CoreServices::IsLoaded() const {
    return SceneManager::Instance() != nullptr && _loadingCanvas;
}

// --- Initializer ------------------------------------------------------------------------------

Initializer::Initializer() {
    _loadableInitServices.push_back(std::make_unique<CoreServices>());
}

void Initializer::Describe(engine::FieldTable<Initializer>& t) {
    t.Field("_myRemoteSettings", &Initializer::_myRemoteSettings);
}

bool Initializer::InitializedAlreadyCheck() {
    if (world().GetModule<ServicesStartedRecord>()) {
        world().Destroy(object());
        return true;
    }
    world().AddModule<ServicesStartedRecord>();
    return false;
}

void Initializer::InitApp() {
    world().time().SetTargetFrameRate(60);
    StartRoutine(LoadServicesRoutine());
}

void Initializer::Awake() {
    if (InitializedAlreadyCheck()) return;
    InitApp();
    engine::sdk::SdkModule::Get().GameAnalytics().Initialize();
}

engine::Routine Initializer::LoadServicesRoutine() {
    for (auto& service : _loadableInitServices) service->StartLoad(*this);
    for (auto& service : _loadableInitServices) {
        co_await engine::WaitUntil{[&service] { return service->IsLoaded(); }};
    }
    co_await engine::WaitUntil{[this] {
        const bool ready = _myRemoteSettings && _myRemoteSettings->IsReady();
        return ready || !engine::sdk::SdkModule::Get().InternetReachable();
    }};
    OnAllServicesLoaded();
}

void Initializer::OnAllServicesLoaded() {
    ISceneManager* scenes = SceneManager::Instance();
    if (scenes && scenes->CurrentScene() == _INITIAL_SCENE) scenes->ChangeScene(_SCENE_TO_LOAD, true);
    world().Destroy(object());
}

// --- LoadingCanvas ----------------------------------------------------------------------------

ILoadingCanvas* LoadingCanvas::Instance() {
    return LoadingCanvasInstance().Get();
}

void LoadingCanvas::Awake() {
    if (!engine::ClaimSingleInstance(LoadingCanvasInstance(), *this, engine::CopyRemoval::EndOfFrame)) {
        return;
    }
    if (ISceneManager* scenes = SceneManager::Instance()) {
        scenes->OnSceneLoadStartedEvent().Subscribe(this, &LoadingCanvas::OnSceneLoadStartedHandler);
        scenes->OnSceneLoadPercentChangedEvent().Subscribe(this,
                                                           &LoadingCanvas::OnSceneLoadPercentChangedHandler);
        scenes->OnSceneLoadEndedEvent().Subscribe(this, &LoadingCanvas::OnSceneLoadEndedHandler);
        subscribed_ = true;
    }
    // Hidden at once: Start comes only in the next frame, after this one has drawn the canvas.
    object().SetActive(false);
}

void LoadingCanvas::Start() {
    if (object().ActiveSelf()) object().SetActive(false);
}

void LoadingCanvas::OnDestroy() {
    ISceneManager* scenes = SceneManager::Instance();
    if (!subscribed_ || !scenes) return;
    scenes->OnSceneLoadStartedEvent().Unsubscribe(this, &LoadingCanvas::OnSceneLoadStartedHandler);
    scenes->OnSceneLoadPercentChangedEvent().Unsubscribe(this,
                                                         &LoadingCanvas::OnSceneLoadPercentChangedHandler);
    scenes->OnSceneLoadEndedEvent().Unsubscribe(this, &LoadingCanvas::OnSceneLoadEndedHandler);
}

// The canvas stays hidden, so the three handlers have nothing to show.
void LoadingCanvas::OnSceneLoadStartedHandler(SceneName) {}
void LoadingCanvas::OnSceneLoadPercentChangedHandler(float) {}
void LoadingCanvas::OnSceneLoadEndedHandler(LoadSceneResult, SceneName) {}

}  // namespace AppCore
