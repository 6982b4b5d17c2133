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
    // Unowned routines (asset loads) are still waiting; their frames go while the objects
    // they may point at are still in memory.
    routines_.StopAll();
    tweens_.KillAll();
    // Last added first; each is out of the list before it is destroyed, so a module's
    // destructor finds only the modules that outlive it.
    while (!modules_.empty()) {
        std::unique_ptr<Module> last = std::move(modules_.back());
        modules_.pop_back();
    }
    if (gCurrent == this) gCurrent = previousCurrent_;
}

World& World::Current() {
    if (!gCurrent) throw StaleReference("no engine world is running");
    return *gCurrent;
}

bool World::HasCurrent() {
    return gCurrent != nullptr;
}

// --- objects --------------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
    Object& o = CreateObjectInScene(std::move(name), parent ? parent->scene_ : activeScene_);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.transform_.Changed();
        o.UpdateChainActive();
        o.wasActive_ = o.ActiveInHierarchy();
    }
    return o;
}

Object& World::CreateObjectInScene(std::string name, SceneId scene) {
    objects_.push_back(std::make_unique<Object>(*this, std::move(name), scene));
    Object& o = *objects_.back();
    o.serial_ = nextObjectSerial_++;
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

void World::LogGuarded(const Object* object, std::string_view what, const char* message) {
    if (message) {
        LogError("exception in {} of '{}': {}", what, object ? object->Name() : "?", message);
    } else {
        LogError("unknown exception in {} of '{}'", what, object ? object->Name() : "?");
    }
}

void World::Register(Component& c) {
    c.serial_ = nextSerial_++;
    live_.push_back(&c);
}

void World::Awaken(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    Guard(c.object_, "Awake", [&] { c.Awake(); });
}

void World::NotifyEnabled(Component& c) {
    if (c.enabledNotified_ || c.destroyed_) return;
    c.enabledNotified_ = true;
    if (!c.started_) toStart_.insert(&c);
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
    released_.push_back(&c);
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
        object.transform_.Changed();
        object.UpdateChainActive();
    }
    releasedObjects_.push_back(&object);
}

namespace {

// Removes from `items` (in serial order) the elements whose targets `gone` lists (in serial
// order; some may be missing from `items`), keeping the order. Only the probes of the binary
// searches read the targets, so a long list costs little more than moving its tail.
template <typename Item, typename T, typename Target, typename Serial>
void EraseListed(std::vector<Item>& items, const std::vector<T*>& gone, Target target, Serial serialOf) {
    std::vector<size_t> at;
    auto from = items.begin();
    for (const T* g : gone) {
        from = std::lower_bound(from, items.end(), serialOf(g), [&](const Item& item, std::uint64_t serial) {
            return serialOf(target(item)) < serial;
        });
        if (from != items.end() && target(*from) == g)
            at.push_back(static_cast<size_t>(from - items.begin()));
    }
    if (at.empty()) return;
    size_t write = at.front();
    for (size_t k = 0; k < at.size(); ++k) {
        const size_t end = k + 1 < at.size() ? at[k + 1] : items.size();
        for (size_t i = at[k] + 1; i < end; ++i) items[write++] = std::move(items[i]);
    }
    items.resize(write);
}

}  // namespace

void World::ReleaseDestroyed() {
    if (released_.empty() && releasedObjects_.empty()) return;
    const auto bySerial = [](const auto* a, const auto* b) { return a->serial_ < b->serial_; };
    std::sort(released_.begin(), released_.end(), bySerial);
    std::sort(releasedObjects_.begin(), releasedObjects_.end(), bySerial);
    const auto same = [](Component* c) { return c; };
    const auto serialOf = [](const auto* x) { return x->serial_; };
    EraseListed(live_, released_, same, serialOf);
    for (auto* walk : {&fixedUpdates_, &updates_, &lateUpdates_})
        EraseListed(*walk, released_, same, serialOf);
    // Components destroyed on their own leave objects that stay; the others go with theirs.
    std::vector<Object*> owners;
    for (Component* c : released_) {
        toStart_.erase(c);
        if (!c->object_->destroyed_ && (owners.empty() || owners.back() != c->object_))
            owners.push_back(c->object_);
    }
    for (Object* o : owners) std::erase_if(o->components_, [](const auto& c) { return c->destroyed_; });
    EraseListed(
        objects_, releasedObjects_, [](const std::unique_ptr<Object>& o) { return o.get(); }, serialOf);
    released_.clear();
    releasedObjects_.clear();
}

void World::ForEachEnabled(const std::vector<Component*>& walk, void (Component::*hook)(),
                           std::string_view what) {
    // Only started components get these hooks, and none starts during a walk, so the list
    // stays as it is until the walk ends.
    for (size_t i = 0, count = walk.size(); i < count; ++i) {
        Component* c = walk[i];
        if (c->destroyed_ || !c->IsActiveAndEnabled()) continue;
        Guard(c->object_, what, [&] { (c->*hook)(); });
    }
}

void World::StartEnabled() {
    // In order of joining the world, as one walk: a component enabled by a Start here starts in
    // this pass when it comes later in that order, else in the next frame's pass.
    bool ordered = true;
    for (auto it = toStart_.begin(); it != toStart_.end();) {
        Component* c = *it;
        if (c->started_ || c->destroyed_ || !c->IsActiveAndEnabled()) {
            // Enabling it again brings it back (NotifyEnabled).
            if (c->started_ || c->destroyed_ || !c->enabledNotified_) {
                it = toStart_.erase(it);
            } else {
                ++it;
            }
            continue;
        }
        c->started_ = true;
        for (auto [walk, bit] :
             {std::pair{&fixedUpdates_, kFixedUpdateHook}, std::pair{&updates_, kUpdateHook},
              std::pair{&lateUpdates_, kLateUpdateHook}}) {
            if (!(c->frameHooks_ & bit)) continue;
            if (!walk->empty() && walk->back()->serial_ > c->serial_) ordered = false;
            walk->push_back(c);
        }
        Guard(c->object_, "Start", [&] { c->Start(); });
        // The hook may have added to the set (and erased nothing): go on after this one.
        it = toStart_.upper_bound(c);
        toStart_.erase(c);
    }
    if (!ordered) {
        for (auto* walk : {&fixedUpdates_, &updates_, &lateUpdates_})
            std::sort(walk->begin(), walk->end(), BySerial());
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

void World::Step(float realSeconds) {
    ForEachModule("input", [&](Module& m) { m.ReadInput(*this); });

    const int steps = time_.BeginFrame(realSeconds);
    AdvanceAsyncLoad();

    for (int s = 0; s < steps; ++s) {
        ForEachEnabled(fixedUpdates_, &Component::FixedUpdate, "FixedUpdate");
        ForEachModule("physics step", [&](Module& m) { m.PhysicsStep(*this, time_.FixedDeltaTime()); });
    }

    StartEnabled();

    ForEachEnabled(updates_, &Component::Update, "Update");

    routines_.Resume();
    tweens_.Update(time_.DeltaTime(), time_.UnscaledDeltaTime());

    ForEachEnabled(lateUpdates_, &Component::LateUpdate, "LateUpdate");
    ForEachModule("after update", [&](Module& m) { m.AfterUpdate(*this); });

    ForEachModule("draw", [&](Module& m) { m.Draw(*this); });

    routines_.ResumeEndOfFrame();

    for (size_t i = 0; i < timedDestroys_.size();) {
        if (Object* o = timedDestroys_[i].object.Get();
            !o || timedDestroys_[i].atScaledTime <= time_.ScaledTime()) {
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
