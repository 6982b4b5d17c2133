/*
 * Tests object pooling at three levels: a Pool that copies one template, the PoolableElement on
 * each copy that leads back to its pool, and a PoolsManager that keeps one pool per type string.
 * Copies start inactive, become active when handed out and go back to the ready list on return;
 * the tests follow them through the pool's three lists and the element's events. The names
 * "Pooled_<template>_<number>" show which copy was handed out. Destroying objects outside the
 * pool, and handlers that call back into it, are covered as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/pool.h"
#include "core/pools_manager.h"
#include "core/prefs_pools_audio_components.h"
#include "core_test_support.h"
#include "engine/assets/fields.h"
#include "engine/object/world.h"

namespace AppCore::test {
namespace {

// Enum keys for the manager; ToString must give the same text as the `_type` of the matching
// template.
enum class Ammo : int { Shuriken = 0, Kunai = 1 };
std::string_view ToString(Ammo ammo) {
    return ammo == Ammo::Shuriken ? "Shuriken" : "Kunai";
}

// A template component that names its pool and is copied with the template.
class Projectile : public engine::Component, public ITypedElement {
public:
    // Describes `_type` as a field under that name. The copies made by a pool are expected to
    // carry its value.
    static void Describe(engine::FieldTable<Projectile>& t) { t.Field("_type", &Projectile::_type); }
    std::string TypeAsString() const override { return _type; }
    std::string _type;
};

class PoolTest : public testing::Test {
protected:
    // Runs before each test body, so the component types are registered before a template or pool
    // needs them.
    PoolTest() {
        RegisterPrefsPoolsAudioComponents();
        engine::RegisterComponent<Projectile>("Projectile");
    }

    // A template in the template scene: never active, only copied.
    engine::Object& Template(const std::string& name, const std::string& type = "") {
        engine::Object& t = world.CreateObjectInScene(name, engine::kTemplateScene);
        // An empty type adds no Projectile, so the template has no type string at all rather than
        // an empty one.
        if (!type.empty()) t.AddComponent<Projectile>()._type = type;
        return t;
    }

    // Dereferences without a check: use it only on objects made by a pool or given the component
    // by hand.
    static PoolableElement& Element(engine::Object& o) { return *o.GetComponent<PoolableElement>(); }

    // Counts the element's events into `activated` / `deactivated` per object name.
    void Watch(engine::Object& o) {
        // The name is copied now, but the handlers also keep a reference to the object, so it must
        // be alive whenever its events are raised.
        const std::string name = o.Name();
        Element(o).OnActivatedEvent.SubscribeKey(this, [this, name, &o] {
            EXPECT_TRUE(o.ActiveSelf()) << "raised after the instance is active";
            activated.push_back(name);
        });
        Element(o).OnDeactivatedEvent.SubscribeKey(this, [this, name, &o] {
            EXPECT_FALSE(o.ActiveSelf()) << "raised after the instance is inactive";
            deactivated.push_back(name);
        });
    }

    // Turns a list into comparable text; a Ref whose object is gone shows up as "<destroyed>"
    // instead of being dereferenced.
    static std::vector<std::string> Names(const std::vector<engine::Ref<engine::Object>>& list) {
        std::vector<std::string> out;
        for (const auto& o : list) out.push_back(o ? o->Name() : "<destroyed>");
        return out;
    }

    LogRecorder log;
    engine::World world;
    std::vector<std::string> activated;
    std::vector<std::string> deactivated;
};

TEST_F(PoolTest, CreateMakesInactiveNumberedChildren) {
    engine::Object& bullet = Template("Bullet", "Shuriken");
    Pool& pool = Pool::Create(bullet, 3, "Pool");

    EXPECT_EQ(pool.ObjectName(), "Pool");
    EXPECT_EQ(pool.object().Parent(), nullptr);
    EXPECT_EQ(pool.Prefab(), &bullet);
    EXPECT_EQ(Names(pool.AllItems()),
              (std::vector<std::string>{"Pooled_Bullet_0", "Pooled_Bullet_1", "Pooled_Bullet_2"}));
    // All copies start ready, in the order they were made; the next test relies on this order when
    // it takes from the back.
    EXPECT_EQ(Names(pool.InactiveItems()), Names(pool.AllItems()));
    EXPECT_TRUE(pool.ActiveItems().empty());
    for (const auto& item : pool.AllItems()) {
        EXPECT_EQ(item->Parent(), &pool.object());
        EXPECT_FALSE(item->ActiveSelf());
        EXPECT_NE(item->GetComponent<PoolableElement>(), nullptr);
        ASSERT_NE(item->GetComponent<Projectile>(), nullptr) << "the template's components are copied";
        EXPECT_EQ(item->GetComponent<Projectile>()->_type, "Shuriken");
    }
    // A negative count is treated as zero.
    EXPECT_TRUE(Pool::Create(bullet, -2, "Empty").AllItems().empty());
}

TEST_F(PoolTest, GetsReuseTheLastReadyInstanceThenGrow) {
    Pool& pool = Pool::Create(Template("Bullet"), 3, "Pool");
    for (const auto& item : pool.AllItems()) Watch(*item);

    std::vector<std::string> handedOut;
    // Ready instances are taken from the back: 2, 1, 0. With none left, the fourth get makes
    // number 3.
    for (int i = 0; i < 3; ++i) handedOut.push_back(pool.Get()->Name());
    engine::Object* fourth = pool.Get();
    handedOut.push_back(fourth->Name());

    EXPECT_EQ(handedOut, (std::vector<std::string>{"Pooled_Bullet_2", "Pooled_Bullet_1", "Pooled_Bullet_0",
                                                   "Pooled_Bullet_3"}));
    // Number 3 is missing because it was created inside Get(), before the test could watch it.
    EXPECT_EQ(activated, (std::vector<std::string>{"Pooled_Bullet_2", "Pooled_Bullet_1", "Pooled_Bullet_0"}));
    EXPECT_TRUE(fourth->ActiveSelf());
    EXPECT_EQ(fourth->Parent(), &pool.object());
    EXPECT_EQ(pool.AllItems().size(), 4u);
    EXPECT_EQ(pool.ActiveItems().size(), 4u);
    EXPECT_TRUE(pool.InactiveItems().empty());
    for (const auto& item : pool.AllItems()) EXPECT_EQ(Element(*item).Pool(), &pool);

    // The new one raises its event too, once per get.
    Watch(*fourth);
    ASSERT_TRUE(pool.Return(*fourth));
    // It is the only ready instance, so it must come back. The total of four then proves that this
    // get raised the event once.
    EXPECT_EQ(pool.Get(), fourth);
    EXPECT_EQ(activated.back(), "Pooled_Bullet_3");
    EXPECT_EQ(activated.size(), 4u);
}

TEST_F(PoolTest, TypedGetHandsOutTheInstanceEvenWithoutTheComponent) {
    Pool& typed = Pool::Create(Template("Bullet", "Shuriken"), 1, "Pool");
    Projectile* projectile = typed.Get<Projectile>();
    ASSERT_NE(projectile, nullptr);
    EXPECT_TRUE(projectile->object().ActiveSelf());

    Pool& plain = Pool::Create(Template("Rock"), 1, "Pool");
    // The null only says that the component is missing. The instance has still been activated and
    // counts as handed out, so it stays in ActiveItems() until it is returned some other way.
    EXPECT_EQ(plain.Get<Projectile>(), nullptr);
    EXPECT_EQ(plain.ActiveItems().size(), 1u);
}

TEST_F(PoolTest, ReturnOnlyTakesBackWhatThisPoolHandedOut) {
    Pool& pool = Pool::Create(Template("Bullet"), 2, "Pool");
    Pool& other = Pool::Create(Template("Rock"), 1, "Pool");
    engine::Object& out = *pool.Get();
    Watch(out);

    EXPECT_TRUE(pool.Return(out));
    EXPECT_FALSE(out.ActiveSelf());
    EXPECT_EQ(deactivated, std::vector<std::string>{out.Name()});

    EXPECT_FALSE(pool.Return(out)) << "given back twice";
    EXPECT_FALSE(other.Return(out)) << "another pool's instance";
    // Number 0; the earlier get took number 1 from the back, so this one has never been active.
    engine::Object& ready = *pool.InactiveItems().front();
    EXPECT_FALSE(pool.Return(ready)) << "never handed out";
    // The refused calls must raise no event and must not add an instance to a ready list a second
    // time.
    EXPECT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(pool.InactiveItems().size(), 2u);
    EXPECT_EQ(other.InactiveItems().size(), 1u);
    EXPECT_TRUE(pool.ActiveItems().empty());
}

TEST_F(PoolTest, ReturnAllGivesBackWhatWasOutEvenIfAHandlerTakesANewOne) {
    Pool& pool = Pool::Create(Template("Bullet"), 3, "Pool");
    std::vector<engine::Object*> out{pool.Get(), pool.Get(), pool.Get()};
    engine::Object* takenDuringReturn = nullptr;
    // Calls back into the pool while ReturnAll() is still working. The guard limits the handler to
    // one get, even if the event is raised again.
    Element(*out[0]).OnDeactivatedEvent.SubscribeKey(this, [&] {
        if (!takenDuringReturn) takenDuringReturn = pool.Get();
    });

    pool.ReturnAll();

    ASSERT_NE(takenDuringReturn, nullptr);
    for (engine::Object* o : out) {
        // Which instance the handler receives is left open. It is one of the three, because the
        // pool has not grown, and it must survive ReturnAll() as the only active one.
        if (o != takenDuringReturn) {
            EXPECT_FALSE(o->ActiveSelf()) << o->Name();
        }
    }
    EXPECT_EQ(pool.ActiveItems().size(), 1u);
    EXPECT_EQ(pool.ActiveItems().front(), takenDuringReturn);
    EXPECT_TRUE(takenDuringReturn->ActiveSelf());
    EXPECT_EQ(pool.AllItems().size(), 3u) << "the handler reused a ready instance";
}

TEST_F(PoolTest, RemoveGivesBackThenDestroysAndTheNextInstanceTakesANewNumber) {
    Pool& pool = Pool::Create(Template("Bullet"), 2, "Pool");
    engine::Object& out = *pool.Get();  // Pooled_Bullet_1
    Watch(out);
    const engine::Ref<engine::Object> removed(out);

    EXPECT_TRUE(pool.Remove(out));
    // Removing an instance that is still out first returns it, so its listeners hear the
    // deactivation before it is destroyed.
    EXPECT_EQ(deactivated, std::vector<std::string>{"Pooled_Bullet_1"});
    EXPECT_EQ(Names(pool.AllItems()), std::vector<std::string>{"Pooled_Bullet_0"});
    EXPECT_EQ(Names(pool.InactiveItems()), std::vector<std::string>{"Pooled_Bullet_0"});
    // `out` may still be used here, since the object lives until the frame ends, but the pool has
    // already forgotten it.
    EXPECT_FALSE(pool.Remove(out)) << "no longer held";
    EXPECT_TRUE(removed) << "destroyed at the end of the frame";
    world.Step(kFrame);
    EXPECT_FALSE(removed);

    pool.Get();  // Pooled_Bullet_0
    // Number 1 was freed by the removal above, yet the new instance becomes number 2.
    EXPECT_EQ(pool.Get()->Name(), "Pooled_Bullet_2") << "numbers are never given twice";

    // A copy, because RemoveAll() empties the pool's own list and the test needs the Refs to see
    // the objects go.
    std::vector<engine::Ref<engine::Object>> all = pool.AllItems();
    pool.RemoveAll();
    EXPECT_TRUE(pool.AllItems().empty());
    EXPECT_TRUE(pool.ActiveItems().empty());
    EXPECT_TRUE(pool.InactiveItems().empty());
    world.Step(kFrame);
    for (const auto& o : all) EXPECT_FALSE(o);
}

TEST_F(PoolTest, ElementActsOnThePoolThatHandedItOut) {
    Pool& pool = Pool::Create(Template("Bullet"), 1, "Pool");
    engine::Object& out = *pool.Get();
    PoolableElement& element = Element(out);

    EXPECT_TRUE(element.Return());
    EXPECT_FALSE(out.ActiveSelf());
    EXPECT_FALSE(element.Return());
    // Remove also works on an instance that is already back in the pool.
    EXPECT_TRUE(element.Remove());
    EXPECT_TRUE(pool.AllItems().empty());

    // An element no pool has handed out answers false and says why.
    engine::Object& loose = world.CreateObject("Loose");
    PoolableElement& looseElement = loose.AddComponent<PoolableElement>();
    EXPECT_FALSE(looseElement.Return());
    EXPECT_FALSE(looseElement.Remove());
    // Two errors for the whole test, both from the loose element: the second Return() above was
    // refused without an error.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
    EXPECT_TRUE(loose.ActiveSelf());
}

TEST_F(PoolTest, APoolPlacedInTheSceneStartsEmptyAndGrowsOnDemand) {
    engine::Object& holder = world.CreateObject("BulletPool");
    // Inactive while the fields are filled in, so the component wakes up with its template already
    // set.
    holder.SetActive(false);
    Pool& pool = holder.AddComponent<Pool>();
    pool._prefab = Template("Bullet");
    pool._initialCount = 5;
    holder.SetActive(true);
    world.Step(kFrame);

    // The initial count of 5 makes no instances for a pool placed by hand; only Pool::Create fills
    // one in advance. The first get therefore starts at number 0.
    EXPECT_TRUE(pool.AllItems().empty());
    EXPECT_EQ(pool.Get()->Name(), "Pooled_Bullet_0");
    EXPECT_EQ(pool.Get()->Name(), "Pooled_Bullet_1");

    // Without a template there is nothing to copy.
    Pool& empty = world.CreateObject("NoTemplate").AddComponent<Pool>();
    // A pool without a template answers null and logs the reason instead of throwing.
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no template"));
}

TEST_F(PoolTest, AReadyInstanceDestroyedElsewhereDoesNotStopReuse) {
    Pool& pool = Pool::Create(Template("Bullet"), 3, "Pool");
    // Destroys the very instance the next get would take from the back, without telling the pool.
    world.DestroyImmediate(*pool.InactiveItems().back());  // Pooled_Bullet_2

    EXPECT_EQ(pool.Get()->Name(), "Pooled_Bullet_1");
    // The dead entry has been dropped from the full list too, so two are left and no replacement
    // was made.
    EXPECT_EQ(pool.AllItems().size(), 2u);
    world.Step(kFrame);
    pool.ReturnAll();
    EXPECT_EQ(pool.InactiveItems().size(), 2u);
}

TEST_F(PoolTest, NamesStayUniqueWhenAnInstanceIsDestroyedBehindThePoolsBack) {
    Pool& pool = Pool::Create(Template("Bullet"), 2, "Pool");
    std::vector<engine::Object*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool.Get());  // 1, 0, then new 2 and 3
    // Takes away number 1 while it is out. ReturnAll() then leaves 0, 2 and 3 ready, so the last
    // of the four gets below has to create an instance.
    world.DestroyImmediate(*out[0]);
    world.Step(kFrame);
    pool.ReturnAll();  // meets the destroyed one and forgets it
    for (int i = 0; i < 4; ++i) out.push_back(pool.Get());

    std::vector<std::string> names = Names(pool.AllItems());
    std::sort(names.begin(), names.end());
    // Sorting puts equal names side by side, where adjacent_find would meet them.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << testing::PrintToString(names);
    // A number taken from the list size would be 3 at this point and clash with the living number
    // 3; a running counter gives 4.
    EXPECT_EQ(out.back()->Name(), "Pooled_Bullet_4");
}

class PoolsManagerTest : public PoolTest {
protected:
    // Builds a manager over `templates`; its Awake runs once the fields are set.
    PoolsManager& Manager(std::vector<engine::Object*> templates, bool withChild = false) {
        engine::Object& holder = world.CreateObject("PoolsManager");
        // The manager builds its pools when it wakes, so the holder stays inactive until the
        // templates, the count and the optional child are in place.
        holder.SetActive(false);
        if (withChild) world.CreateObject("Child", &holder);
        PoolsManager& manager = holder.AddComponent<PoolsManager>();
        for (engine::Object* t : templates) manager._gameObjectsForPooling.emplace_back(t);
        manager._initialCountPerType = 2;
        holder.SetActive(true);
        return manager;
    }

    // Counts over the whole world, so a pool object left behind for a rejected template would be
    // noticed.
    int PoolObjects() const {
        int count = 0;
        for (engine::Object* o : world.Objects()) count += o->GetComponent<Pool>() != nullptr;
        return count;
    }
};

TEST_F(PoolsManagerTest, MakesOnePoolPerTypeString) {
    engine::Object& shuriken = Template("ShurikenBullet", "Shuriken");
    engine::Object& kunai = Template("KunaiBullet", "Kunai");
    PoolsManager& manager = Manager({&shuriken, &kunai});

    // Listed in the order in which the templates were given.
    EXPECT_EQ(manager.AvailableTypeStrings(), (std::vector<std::string>{"Shuriken", "Kunai"}));
    EXPECT_EQ(manager.GetPrefab("Kunai"), &kunai);
    EXPECT_EQ(PoolObjects(), 2);

    engine::Object* first = manager.Get("Shuriken");
    ASSERT_NE(first, nullptr);
    // Two instances per type were made, 0 and 1, and the last is taken first. The name comes from
    // the template, not from the type string.
    EXPECT_EQ(first->Name(), "Pooled_ShurikenBullet_1");
    EXPECT_EQ(first->Parent()->Name(), "Pool");
    Projectile* byEnum = manager.Get<Projectile>(Ammo::Kunai);
    ASSERT_NE(byEnum, nullptr);
    EXPECT_EQ(byEnum->_type, "Kunai");
    EXPECT_NE(manager.Get<Projectile>("Shuriken"), nullptr);

    EXPECT_TRUE(manager.Return(*first));
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_FALSE(manager.Return(*first));
    engine::Object& stranger = world.CreateObject("Stranger");
    EXPECT_FALSE(manager.Return(stranger)) << "no type string";
    // The stranger now has a type string, but no pool was made for "Arrow". Both ways of not
    // belonging answer false and do not throw.
    stranger.AddComponent<Projectile>()._type = "Arrow";
    EXPECT_FALSE(manager.Remove(stranger)) << "no pool for its type";

    manager.ReturnAll();
    EXPECT_FALSE(byEnum->object().ActiveSelf());
    // ReturnAll() has already put it back, so this removes a ready instance through its type
    // string.
    EXPECT_TRUE(manager.Remove(byEnum->object()));
    manager.RemoveAll();
    world.Step(kFrame);
    for (engine::Object* o : world.Objects()) {
        // rfind with position 0 matches only at the start of the name, so the templates themselves
        // are not caught.
        EXPECT_EQ(o->Name().rfind("Pooled_", 0), std::string::npos) << o->Name() << " should be gone";
    }
}

TEST_F(PoolsManagerTest, MissingTypeStringsFailWithAMissingKeyError) {
    PoolsManager& manager = Manager({&Template("ShurikenBullet", "Shuriken")});
    // Asking for an unknown type throws, while Return() and Remove() with an unknown object just
    // answer false. Callers of Get() must know that the type exists.
    EXPECT_THROW(manager.Get("Arrow"), std::out_of_range);
    EXPECT_THROW(manager.Get<Projectile>("Arrow"), std::out_of_range);
    EXPECT_THROW(manager.GetPrefab("Arrow"), std::out_of_range);
}

TEST_F(PoolsManagerTest, AManagerWithChildrenDisablesItselfAndBuildsNothing) {
    PoolsManager& manager = Manager({&Template("ShurikenBullet", "Shuriken")}, true);
    // Waking with a child already under the holder switches the component off before a single pool
    // is made.
    EXPECT_FALSE(manager.Enabled());
    EXPECT_TRUE(manager.AvailableTypeStrings().empty());
    EXPECT_EQ(PoolObjects(), 0);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Remove all children from this game object: PoolsManager"));
}

TEST_F(PoolsManagerTest, BadTemplatesAreReportedAndSkipped) {
    // One faulty template list, the type strings that must still get a pool, and the text of the
    // expected error.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> templates;  // name, type string
        std::vector<std::string> pools;
        std::string error;
    };
    // In the first case the second template's own type, "Other", is free; it is refused because
    // its name equals the pooled type "Shuriken". In the last case the type is already taken, and
    // the error has the same wording as for a missing type.
    const std::vector<Case> cases{
        {"name equal to a type string already pooled",
         {{"Shuriken", "Shuriken"}, {"Shuriken", "Other"}},
         {"Shuriken"},
         "GameObject duplicate detected 'Shuriken'"},
        {"no type string",
         {{"Plain", ""}, {"KunaiBullet", "Kunai"}},
         {"Kunai"},
         "No type found on prefab 'Plain'"},
        {"type string taken by another template",
         {{"ShurikenA", "Shuriken"}, {"ShurikenB", "Shuriken"}},
         {"Shuriken"},
         "No type found on prefab 'ShurikenB'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own world and recorder, so pools and errors of one case do not count
        // in the next.
        engine::World caseWorld;
        LogRecorder caseLog;
        std::vector<engine::Object*> templates;
        for (const auto& [name, type] : c.templates) {
            engine::Object& t = caseWorld.CreateObjectInScene(name, engine::kTemplateScene);
            if (!type.empty()) t.AddComponent<Projectile>()._type = type;
            templates.push_back(&t);
        }
        engine::Object& holder = caseWorld.CreateObject("PoolsManager");
        holder.SetActive(false);
        PoolsManager& manager = holder.AddComponent<PoolsManager>();
        for (engine::Object* t : templates) manager._gameObjectsForPooling.emplace_back(t);
        // An empty slot joins each list and must cost one error of its own without stopping the
        // rest, which makes two errors per case.
        manager._gameObjectsForPooling.emplace_back(nullptr);
        holder.SetActive(true);

        EXPECT_EQ(manager.AvailableTypeStrings(), c.pools);
        EXPECT_TRUE(caseLog.Contains(engine::LogLevel::Error, c.error));
        EXPECT_EQ(caseLog.CountLevel(engine::LogLevel::Error), 2) << "the bad template and the empty slot";
        int poolObjects = 0;
        for (engine::Object* o : caseWorld.Objects()) poolObjects += o->GetComponent<Pool>() != nullptr;
        EXPECT_EQ(poolObjects, static_cast<int>(c.pools.size())) << "no pool object for a skipped template";
    }
}

}  // namespace
}  // namespace AppCore::test
