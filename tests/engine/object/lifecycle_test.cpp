/*
 * Pins down when the world calls component hooks and when objects come and go. Most tests attach
 * Recorder components that write each call into a journal, drive the world with Step, and compare
 * the journal with an exact list. Setup calls are often cleared or filtered out so that only the
 * frame in question is compared. Other tests look at references, lookups, modules or the logged
 * errors instead. A journal is declared before its world, because destroying the world still
 * writes to it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/world.h"
#include "recorder.h"
#include "tests/support/frames.h"

namespace {

using engine_test::Journal;
using engine_test::Only;
using engine_test::Recorder;
using test_support::kFrame;

TEST(Lifecycle, HooksRunInTheFrameOrder) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& o = world.CreateObject("A");
    o.AddComponent<Recorder>(&j, "a");
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));  // at once, on an active object
    j.clear();
    world.Step(0.02f);  // one physics step is due, but Start has not run yet: no FixedUpdate
    EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
    j.clear();
    // Start ran in the previous frame, so the physics step due now reaches the component, ahead of
    // Update.
    world.Step(0.02f);
    EXPECT_EQ(j, (Journal{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, PhysicsStepsFollowScaledTime) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    world.CreateObject("A").AddComponent<Recorder>(&j, "a");
    // Gets Start out of the way first, since FixedUpdate is withheld until it has run and the
    // first row would otherwise come up short.
    world.Step(kFrame);
    struct Row {
        float scale;
        int frames;
        size_t expectedSteps;
    };
    // Sixty frames last about 1 s. With physics steps of 0.02 s that gives 50 steps at full speed,
    // 5 at a tenth of it and none when time stands still.
    for (Row row : {Row{1.0f, 60, 50}, Row{0.1f, 60, 5}, Row{0.0f, 60, 0}}) {
        j.clear();
        world.time().SetTimeScale(row.scale);
        for (int i = 0; i < row.frames; ++i) world.Step(kFrame);
        // One step of tolerance allows for time carried over at either end of a row and for float
        // rounding.
        EXPECT_NEAR(static_cast<double>(Only(j, {"FixedUpdate"}).size()), row.expectedSteps, 1.0)
            << "time scale " << row.scale;
    }
}

TEST(Lifecycle, DeactivationReachesChildrenAndAwakeRunsOnce) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& parent = world.CreateObject("P");
    auto& child = world.CreateObject("C", &parent);
    parent.AddComponent<Recorder>(&j, "p");
    child.AddComponent<Recorder>(&j, "c");
    world.Step(kFrame);
    j.clear();

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched by its parent. Only the combined state turns false, which
    // lets the child come back by itself when the parent does.
    EXPECT_TRUE(child.ActiveSelf());
    world.Step(kFrame);  // nothing runs on inactive objects
    EXPECT_EQ(j, (Journal{"p.OnDisable", "c.OnDisable"}));
    j.clear();

    parent.SetActive(true);
    // The hooks run inside SetActive, parent before child and without another Step. Awake is
    // missing because it already ran when the components were added.
    EXPECT_EQ(j, (Journal{"p.OnEnable", "c.OnEnable"}));
}

TEST(Lifecycle, AnObjectCreatedInactiveAwakensOnFirstActivation) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& o = world.CreateObject("A");
    // Must come before AddComponent, since on an active object Awake and OnEnable would run right
    // there.
    o.SetActive(false);
    o.AddComponent<Recorder>(&j, "a");
    world.Step(kFrame);
    EXPECT_TRUE(j.empty());
    o.SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesButKeepsItsObject) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& r = world.CreateObject("A").AddComponent<Recorder>(&j, "a");
    world.Step(kFrame);
    j.clear();
    r.SetEnabled(false);
    world.Step(kFrame);
    r.SetEnabled(true);
    world.Step(kFrame);
    // No Update stands between OnDisable and OnEnable, so the disabled frame was silent.
    // FixedUpdate is filtered out because whether a physics step falls into a given frame depends
    // on the accumulated time.
    EXPECT_EQ(Only(j, {"OnDisable", "OnEnable", "Update", "LateUpdate"}),
              (Journal{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& victim = world.CreateObject("Victim");
    victim.AddComponent<Recorder>(&j, "v");
    auto& killer = world.CreateObject("Killer").AddComponent<Recorder>(&j, "k");
    engine::Ref<engine::Object> ref(victim);
    bool foundDuringFrame = false;
    killer.onUpdate = [&] {
        // FrameCount is already 1 inside the first Step, so this fires during the second one, when
        // both components have started.
        if (world.time().FrameCount() == 2) {
            world.Destroy(victim);
            // The victim must still be found right after the Destroy call, because removal waits
            // for the end of the frame.
            foundDuringFrame = world.Find("Victim") != nullptr;
        }
    };
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(foundDuringFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(world.Find("Victim"), nullptr);
    // The victim's last two hooks close the journal, after the hooks of both components for that
    // frame.
    const Journal tail(j.end() - 2, j.end());
    EXPECT_EQ(tail, (Journal{"v.OnDisable", "v.OnDestroy"}));
    // A reference to a destroyed object tests false, and using it anyway throws instead of
    // reaching freed memory.
    EXPECT_THROW(ref->Name(), engine::StaleReference);
}

TEST(Lifecycle, DestroyAfterADelayCountsScaledTime) {
    engine::World world;
    auto& o = world.CreateObject("Soon");
    engine::Ref<engine::Object> ref(o);
    world.Destroy(o, 0.5f);
    // Set after the Destroy call on purpose: the delay runs on time as it is scaled later, so 0.5
    // s takes about 60 frames at half speed.
    world.time().SetTimeScale(0.5f);
    for (int i = 0; i < 59; ++i) world.Step(kFrame);  // 0.49 s scaled
    EXPECT_TRUE(ref);
    // Three more frames bring the scaled time to about 0.52 s. Frame 60 lands right on 0.5 s,
    // where rounding could tip the result either way.
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_FALSE(ref);
}

// Frame f adds components n(2f-2) and n(2f-1), so frame 1 makes n0 and n1 and frame 20 makes n38
// and n39. The object lists therefore grow and shrink while the world is walking through them.
TEST(Lifecycle, SpawningAndDestroyingDuringUpdateIsSafe) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& spawner = world.CreateObject("Spawner").AddComponent<Recorder>(&j, "s");
    int spawned = 0;
    spawner.onUpdate = [&] {
        // Each frame: make two objects and destroy the one made last frame, plus the spawner's sibling.
        if (auto* old = world.Find("Spawned")) world.Destroy(*old);
        for (int i = 0; i < 2; ++i) {
            auto& o = world.CreateObject("Spawned");
            o.AddComponent<Recorder>(&j, "n" + std::to_string(spawned++));
        }
    };
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    // A component created during Update does not update in that frame.
    EXPECT_EQ(std::count(j.begin(), j.end(), "n38.Update"), 0);
    // n0 is created in frame 1 and marked for destruction in frame 2, yet still gets its Update in
    // frame 2 because removal is deferred.
    EXPECT_EQ(std::count(j.begin(), j.end(), "n0.Update"), 1);
    // One spawner plus 20 times 2 spawned objects, less one destroyed in each of frames 2 to 20.
    // "Untagged" is the tag an object has until it is given another.
    EXPECT_EQ(world.FindAllWithTag("Untagged").size(), 1u + 40u - 19u);
}

TEST(Lifecycle, AnExceptionInAHookIsLoggedWithTheObjectNameAndTheFrameGoesOn) {
    engine::SetLogToStderr(false);
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        // Only errors are kept, so messages of other levels cannot upset the count below.
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& bad = world.CreateObject("Faulty").AddComponent<Recorder>(&j, "bad");
    world.CreateObject("Fine").AddComponent<Recorder>(&j, "fine");
    bad.onUpdate = [] { throw std::runtime_error("boom"); };
    world.Step(kFrame);
    // Fatal on a mismatch, because the next checks read the first entry and an empty list would be
    // indexed out of range.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Faulty"), std::string::npos);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    // LateUpdate comes after the throwing Update, so this shows that the exception ended neither
    // the Update pass nor the frame.
    EXPECT_EQ(std::count(j.begin(), j.end(), "fine.LateUpdate"), 1);
    engine::SetLogToStderr(true);
}

TEST(Lifecycle, LookupByNameTagAndType) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& a = world.CreateObject("Enemy A");
    a.SetTag("Enemy");
    auto& b = world.CreateObject("Enemy B");
    b.SetTag("Enemy");
    b.AddComponent<Recorder>(&j, "b");
    auto& hidden = world.CreateObject("Hidden");
    hidden.SetTag("Enemy");
    hidden.SetActive(false);
    EXPECT_EQ(world.Find("Enemy B"), &b);
    // World lookups by name and tag pass over inactive objects, which is also why the tag search
    // below finds two enemies and not three.
    EXPECT_EQ(world.Find("Hidden"), nullptr);
    EXPECT_EQ(world.FindWithTag("Enemy"), &a);
    EXPECT_EQ(world.FindAllWithTag("Enemy").size(), 2u);
    EXPECT_EQ(world.FindComponent<Recorder>(), b.GetComponent<Recorder>());
    auto& child = world.CreateObject("Child", &hidden);
    // FindChild searches under one given object and does find the child, although its parent is
    // inactive.
    EXPECT_EQ(hidden.FindChild("Child"), &child);
}

// Components whose Start runs a given action.
class Starter : public engine::Component {
public:
    explicit Starter(std::function<void()> onStart) : onStart_(std::move(onStart)) {}
    // Called without a check, so a Starter needs a real function; an empty one would throw here.
    void Start() override { onStart_(); }

private:
    std::function<void()> onStart_;
};

TEST(Lifecycle, ActivationReachesTheWholeTreeBeforeAnyHookSeesIt) {
    engine::World world;
    auto& root = world.CreateObject("Root");
    auto& middle = world.CreateObject("Middle", &root);
    auto& leaf = world.CreateObject("Leaf", &middle);
    auto& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.SetActive(false);
    std::vector<bool> seen;
    // An OnEnable on the middle looks down at the leaf, whose own hooks have not run yet.
    struct Watcher : engine::Component {
        std::function<void()> onEnable;
        void OnEnable() override {
            // AddComponent runs OnEnable at once on an active object, before the test has assigned
            // the callback, so an empty one must be tolerated.
            if (onEnable) onEnable();
        }
    };
    middle.AddComponent<Watcher>().onEnable = [&] { seen.push_back(leaf.ActiveInHierarchy()); };
    seen.clear();

    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    root.SetActive(true);
    // Moving under an inactive parent switches the subtree off, and moving back switches it on
    // again. Together with the earlier root toggle this makes two OnEnable calls, each of which
    // must already see the leaf as active.
    middle.SetParent(&elsewhere);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    middle.SetParent(&root);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));

    world.DestroyImmediate(leaf);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
}

TEST(Lifecycle, FrameHooksAreTheOnesATypeOverrides) {
    struct Plain : engine::Component {};
    struct Updating : engine::Component {
        void Update() override {}
    };
    struct AlsoLate : Updating {
        void LateUpdate() override {}
    };
    static_assert(engine::FrameHooksOf<Plain>() == 0);
    static_assert(engine::FrameHooksOf<Updating>() == engine::kUpdateHook);
    // Overrides inherited from a base count too: Update comes from Updating and LateUpdate from
    // the type itself, so both bits are set.
    static_assert(engine::FrameHooksOf<AlsoLate>() == (engine::kUpdateHook | engine::kLateUpdateHook));
    static_assert(engine::FrameHooksOf<Recorder>() == engine::kAllFrameHooks);

    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& o = world.CreateObject("A");
    EXPECT_EQ(o.AddComponent<Plain>().FrameHooks(), 0);
    EXPECT_EQ(o.AddComponent<AlsoLate>().FrameHooks(), engine::kUpdateHook | engine::kLateUpdateHook);
    // One made elsewhere keeps every hook, and narrowing to nothing silences it.
    auto& made = o.AddComponent(std::make_unique<Recorder>(&j, "made"));
    EXPECT_EQ(made.FrameHooks(), engine::kAllFrameHooks);
    auto quiet = std::make_unique<Recorder>(&j, "quiet");
    // Narrowed before it joins the world. Although Recorder overrides all three frame hooks, no
    // entry labelled "quiet" may appear in the expected list.
    quiet->NarrowFrameHooks(0);
    o.AddComponent(std::move(quiet));
    world.Step(0.02f);
    // The second step is needed to see FixedUpdate, which is held back in the first one until
    // Start has run.
    world.Step(0.02f);
    EXPECT_EQ(
        Only(j, {"FixedUpdate", "Update", "LateUpdate"}),
        (Journal{"made.Update", "made.LateUpdate", "made.FixedUpdate", "made.Update", "made.LateUpdate"}));
}

TEST(Lifecycle, StartRunsInJoiningOrderAndOnesEnabledBehindTheWalkWait) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    auto& early = world.CreateObject("Early");
    early.SetActive(false);
    early.AddComponent<Recorder>(&j, "early");
    auto& late = world.CreateObject("Late");
    late.SetActive(false);
    // Joined between the two: it wakes both, one before it in the walk and one after.
    world.CreateObject("Starter").AddComponent<Starter>([&] {
        early.SetActive(true);
        late.SetActive(true);
    });
    // The component joins after the Starter even though its object was created earlier. Order
    // follows the joining of components, not the creation of objects.
    late.AddComponent<Recorder>(&j, "late");
    world.Step(kFrame);
    // The Starter wakes both during its own Start. The walk has yet to reach "late", which starts
    // and updates in the same frame, but has already passed "early", which gets neither until the
    // next frame.
    EXPECT_EQ(Only(j, {"Start", "Update"}), (Journal{"late.Start", "late.Update"}));
    j.clear();
    world.Step(kFrame);
    EXPECT_EQ(Only(j, {"Start", "Update"}), (Journal{"early.Start", "early.Update", "late.Update"}));
}

TEST(Lifecycle, DestroyingScatteredObjectsAndComponentsKeepsTheRestInOrder) {
    Journal j;  // outlives the world, whose teardown still calls OnDestroy
    engine::World world;
    std::vector<engine::Object*> objects;
    for (int i = 0; i < 10; ++i) {
        objects.push_back(&world.CreateObject("o" + std::to_string(i)));
        objects.back()->AddComponent<Recorder>(&j, "r" + std::to_string(i));
    }
    auto& extra = objects[4]->AddComponent<Recorder>(&j, "extra");
    world.Step(kFrame);
    // Picks cover the middle and the very end of the list, where removal by shifting or swapping
    // could disturb the order of the others.
    for (int i : {2, 5, 9}) world.Destroy(*objects[i]);
    world.Destroy(*objects[7]->GetComponent<Recorder>());
    world.Destroy(extra);
    // Removal happens at the end of this frame, so its journal is dropped and only the following
    // frame is compared.
    world.Step(kFrame);
    j.clear();
    world.Step(kFrame);
    EXPECT_EQ(Only(j, {"Update"}),
              (Journal{"r0.Update", "r1.Update", "r3.Update", "r4.Update", "r6.Update", "r8.Update"}));
    std::vector<std::string> names;
    for (const engine::Object* o : world.Objects()) names.push_back(o->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"o0", "o1", "o3", "o4", "o6", "o7", "o8"}));
    // Destroying a component leaves its object in the world: o7 is still listed above but holds
    // nothing. In the same way o4 loses only "extra" and keeps r4.
    EXPECT_TRUE(objects[7]->Components().empty());
    EXPECT_EQ(objects[4]->Components().size(), 1u);
}

TEST(Lifecycle, ModulesGoLastAddedFirstAndAWorldRecordIsMadeOnce) {
    // Each module notes at its end which of the others its world still holds.
    struct Noting : engine::Module {
        Noting(engine::World& w, Journal& j, std::string n) : world(w), journal(j), name(std::move(n)) {}
        ~Noting() override {
            // Asking for the base type finds any module still held. The module being destroyed no
            // longer counts, otherwise "first" would find itself.
            journal.push_back(name + (world.GetModule<engine::Module>() ? " sees others" : " is last"));
        }
        engine::World& world;
        Journal& journal;
        std::string name;
    };
    struct Record : engine::Module {
        int uses = 0;
    };
    Journal j;
    {
        engine::World world;
        world.AddModule<Noting>(world, j, "first");
        ++world.GetOrAddModule<Record>().uses;
        ++world.GetOrAddModule<Record>().uses;
        EXPECT_EQ(world.GetModule<Record>()->uses, 2) << "the second use finds the first record";
        world.AddModule<Noting>(world, j, "second");
    }
    // Modules were added as first, Record, second and go in reverse. When "second" ends the other
    // two remain, and when "first" ends none does.
    EXPECT_EQ(j, (Journal{"second sees others", "first is last"}));
}

}  // namespace
