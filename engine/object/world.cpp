#include "engine/object/world.h"

#include <algorithm>
#include <exception>

namespace engine {
namespace {
World* gCurrent = nullptr;
}  // namespace

World::World() : previousCurrent_(gCurrent) {
    gCurrent = this;
    tweens_.describeTarget = [this](const void* key) -> std::string {
        for (Component* c : live_) {
            if (c == key) return c->ObjectName();
        }
        for (const auto& o : objects_) {
            if (o.get() == key || &o->transform() == key) return o->Name();
        }
        return "tween";
    };
}

World::~World() {
    // Tear down in the usual order so components can unsubscribe from each other.
    for (const auto& o : objects_) {
        if (!o->destroyed_ && !o->parent_) DestroyTreeNow(*o);
    }
    tweens_.KillAll();
    modules_.clear();
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World& World::Current() {
    if (!gCurrent) throw StaleReference("no engine world is running");
    return *gCurrent;
}

bool World::HasCurrent() { return gCurrent != nullptr; }

// --- objects --------------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
    Object& o = CreateObjectInScene(std::move(name), parent ? parent->scene_ : activeScene_);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.wasActive_ = o.ActiveInHierarchy();
    }
    return o;
}

Object& World::CreateObjectInScene(std::string name, SceneId scene) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name), scene));
    Object& o = *objects_.back();
    o.wasActive_ = o.ActiveInHierarchy();
    return o;
}

void World::Destroy(Object& object, float delaySeconds) {
    if (object.destroyed_ || object.destroyPending_) return;
    if (delaySeconds > 0) {
        timedDestroys_.push_back({Ref<Object>(object), time_.ScaledTime() + delaySeconds});
        return;
    }
    object.destroyPending_ = true;
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroyed_) return;
    componentDestroyQueue_.push_back(&component);
}

void World::DestroyImmediate(Object& object) {
    if (object.destroyed_) return;
    DestroyTreeNow(object);
}

void World::KeepAcrossScenes(Object& object) {
    Object* root = &object;
    while (root->parent_) root = root->parent_;
    root->SetSceneRecursive(kKeptScene);
}

Object* World::Find(std::string_view name) const {
    for (const auto& o : objects_) {
        if (o->name_ == name && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects_) {
        if (o->tag_ == tag && o->ActiveInHierarchy()) return o.get();
    }
    return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : objects_) {
        if (o->tag_ == tag && o->ActiveInHierarchy()) out.push_back(o.get());
    }
    return out;
}

std::vector<Object*> World::Objects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_) {
        if (!o->destroyed_) out.push_back(o.get());
    }
    return out;
}

// --- lifecycle ------------------------------------------------------------------------------

void World::Guard(const Object* object, std::string_view what, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError("exception in {} of '{}': {}", what, object ? object->Name() : "?", e.what());
    } catch (...) {
        LogError("unknown exception in {} of '{}'", what, object ? object->Name() : "?");
    }
}

void World::Register(Component& c) { live_.push_back(&c); }

void World::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    Guard(c.object_, "Awake", [&] { c.Awake(); });
}

void World::NotifyEnabled(Component& c) {
    if (c.enabledNotified_ || c.destroyed_) return;
    c.enabledNotified_ = true;
    Guard(c.object_, "OnEnable", [&] { c.OnEnable(); });
}

void World::NotifyDisabled(Component& c) {
    if (!c.enabledNotified_) return;
    c.enabledNotified_ = false;
    routines_.StopOwnedBy(&c);
    Guard(c.object_, "OnDisable", [&] { c.OnDisable(); });
}

void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    NotifyDisabled(c);
    if (c.awoken_) Guard(c.object_, "OnDestroy", [&] { c.OnDestroy(); });
    routines_.StopOwnedBy(&c);
    tweens_.KillTarget(&c);
    c.destroyed_ = true;
    c.EndLife();
    needsRelease_ = true;
}

void World::DestroyTreeNow(Object& object) {
    if (object.destroyed_) return;
    // Children first, deepest first, so a parent's OnDestroy still sees a consistent tree
    // above it and every child is gone before its parent.
    for (size_t i = object.children_.size(); i-- > 0;) DestroyTreeNow(*object.children_[i]);
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    tweens_.KillTarget(&object.transform());
    tweens_.KillTarget(&object);
    object.destroyed_ = true;
    object.wasActive_ = false;
    object.EndLife();
    if (object.parent_) {
        std::erase(object.parent_->children_, &object);
        object.parent_ = nullptr;
    }
    needsRelease_ = true;
}

void World::ReleaseDestroyed() {
    if (!needsRelease_) return;
    needsRelease_ = false;
    std::erase_if(live_, [](Component* c) { return c->destroyed_; });
    for (const auto& o : objects_) {
        std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    }
    std::erase_if(objects_, [](const auto& o) { return o->destroyed_; });
}

void World::ForEachEnabled(void (Component::*hook)(), std::string_view what) {
    // Components added during the walk have not started and are skipped.
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = live_[i];
        if (!c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        Guard(c->object_, what, [&] { (c->*hook)(); });
    }
}

// --- scenes ---------------------------------------------------------------------------------

bool World::SwitchTo(const std::string& name, ScenePreparation& prep, std::string& error) {
    // A scene found broken while preparing leaves the current one in place.
    if (prep.Failed(error)) return false;
    for (const auto& o : objects_) {
        if (!o->destroyed_ && !o->parent_ && o->scene_ >= 0) DestroyTreeNow(*o);
    }
    activeScene_ = nextSceneId_++;
    activeSceneName_ = name;
    return prep.Build(*this, error);
}

bool World::LoadScene(const std::string& name, std::string* error) {
    std::string err;
    auto prep = sceneSource_ ? sceneSource_(name, err) : nullptr;
    if (!prep && err.empty()) err = "no scene source is set";
    bool ok = false;
    if (prep) {
        // A change made now wins over an asynchronous one still preparing.
        if (asyncLoad_) {
            asyncLoad_->record->failed = true;
            asyncLoad_->record->done = true;
            asyncLoad_->record->error = "replaced by a later change to scene '" + name + "'";
            asyncLoad_.reset();
        }
        while (!prep->Ready()) prep->Advance();
        ok = SwitchTo(name, *prep, err);
    }
    if (!ok) {
        err = "cannot load scene '" + name + "': " + err;
        if (error) *error = err;
    }
    return ok;
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(const std::string& name) {
    auto record = std::make_shared<SceneLoad>();
    record->sceneName = name;
    std::string err;
    auto prep = sceneSource_ ? sceneSource_(name, err) : nullptr;
    if (!prep) {
        record->failed = true;
        record->done = true;
        record->error = "cannot load scene '" + name + "': " + (err.empty() ? "no scene source is set" : err);
        return record;
    }
    // A newer request replaces an unfinished one; the old record never completes.
    asyncLoad_ = AsyncLoad{record, std::move(prep)};
    return record;
}

void World::AdvanceAsyncLoad() {
    if (!asyncLoad_) return;
    auto& load = *asyncLoad_;
    if (!load.prep->Ready()) {
        load.record->progress = std::clamp(load.prep->Advance(), 0.0f, 1.0f);
        return;
    }
    AsyncLoad finished = std::move(load);
    asyncLoad_.reset();
    std::string err;
    if (!SwitchTo(finished.record->sceneName, *finished.prep, err)) {
        finished.record->failed = true;
        finished.record->error = "cannot load scene '" + finished.record->sceneName + "': " + err;
    }
    finished.record->progress = 1;
    finished.record->done = true;
}

// --- frame ----------------------------------------------------------------------------------

void World::ForEachModule(std::string_view what, const std::function<void(Module&)>& fn) {
    // Index loop: a module may be added from inside a pass (a component creating one on demand).
    for (size_t i = 0; i < modules_.size(); ++i) {
        Module& m = *modules_[i];
        Guard(nullptr, what, [&] { fn(m); });
    }
}

void World::Step(float realSeconds) {
    ForEachModule("input", [&](Module& m) { m.ReadInput(*this); });

    const int steps = time_.BeginFrame(realSeconds);
    AdvanceAsyncLoad();

    for (int s = 0; s < steps; ++s) {
        ForEachEnabled(&Component::FixedUpdate, "FixedUpdate");
        ForEachModule("physics step", [&](Module& m) { m.PhysicsStep(*this, time_.FixedDeltaTime()); });
    }

    // Start: a component started here may enable others; they start in this pass too.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        Guard(c->object_, "Start", [&] { c->Start(); });
    }

    ForEachEnabled(&Component::Update, "Update");

    routines_.Resume();
    tweens_.Update(time_.DeltaTime(), time_.UnscaledDeltaTime());

    ForEachEnabled(&Component::LateUpdate, "LateUpdate");
    ForEachModule("after update", [&](Module& m) { m.AfterUpdate(*this); });

    ForEachModule("draw", [&](Module& m) { m.Draw(*this); });

    routines_.ResumeEndOfFrame();

    for (size_t i = 0; i < timedDestroys_.size();) {
        if (Object* o = timedDestroys_[i].object.Get(); !o || timedDestroys_[i].atScaledTime <= time_.ScaledTime()) {
            if (o) Destroy(*o);
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // OnDestroy hooks may mark more objects; keep going until the queues stay empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Object* o : objects) DestroyTreeNow(*o);
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : components) DestroyComponentNow(*c);
    }
    ReleaseDestroyed();
}

}  // namespace engine
