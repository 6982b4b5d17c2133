/*
 * Exercises DataManager against a real preference store in a scratch folder: plain typed values,
 * objects kept as JSON text, unreadable text, and the life of the single instance. A GameRun
 * bundles one world, its store and its manager; tests write through IPrefsManager and often read
 * the same value back from the engine store to check the key and the format. The folder belongs to
 * the fixture and outlives a run, so a second GameRun over it plays the part of a restart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_manager.h"
#include "core/not_implemented.h"
#include "core_test_support.h"
#include "engine/object/world.h"
#include "engine/prefs/prefs_module.h"

namespace AppCore::test {
namespace {

// Sample value for the JSON tests. The defaulted comparison lets EXPECT_EQ check whole objects,
// and Loadout{} is what a read without a fallback has to give when nothing is stored.
struct Loadout {
    int skin = 0;
    std::vector<int> owned;
    std::string name;
    bool operator==(const Loadout&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Loadout, skin, owned, name)

// One run of the game: a world with a preference store in the test's folder and a data manager.
struct GameRun {
    // The preference module goes in before the manager is created, so a store is there from the
    // manager's first moment.
    explicit GameRun(const std::filesystem::path& dir) {
        world->AddModule<engine::PrefsModule>(dir);
        manager = &world->CreateObject("DataManager").AddComponent<DataManager>();
    }
    IPrefsManager& prefs() { return manager->DefaultPrefsManager(); }
    // Reaches the store through a static accessor and not through `world`, so it is not tied to
    // this particular run.
    engine::Prefs& store() { return engine::PrefsModule::Store(); }

    // Built by its initializer, before the constructor body uses it. Held by pointer so that a
    // test can end the run early with reset(); `manager` dangles from then on.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    DataManager* manager = nullptr;
};

class DataManagerTest : public testing::Test {
protected:
    LogRecorder log;
    ScratchDir dir;
};

TEST_F(DataManagerTest, TypedValuesGoToTheStoreUnderTheKeyName) {
    GameRun run(dir.Path());
    IPrefsManager& prefs = run.prefs();

    // Nothing stored yet: the plain getters read zero values, the others their defaults.
    EXPECT_EQ(prefs.GetInt(PrefsKey::TestValue), 0);
    EXPECT_EQ(prefs.GetInt(PrefsKey::TestValue, 7), 7);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::TestValue), 0.0f);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::TestValue, 1.5f), 1.5f);
    EXPECT_EQ(prefs.GetString(PrefsKey::TestValue), "");
    EXPECT_EQ(prefs.GetString(PrefsKey::TestValue, "none"), "none");

    prefs.SetInt(PrefsKey::TestValue, 5);
    EXPECT_EQ(prefs.GetInt(PrefsKey::TestValue), 5);
    EXPECT_EQ(prefs.GetInt(PrefsKey::TestValue, 7), 5);
    EXPECT_EQ(run.store().GetInt("TestValue"), 5);

    prefs.SetFloat(PrefsKey::TestValue, 0.25f);
    EXPECT_EQ(prefs.GetFloat(PrefsKey::TestValue, 9), 0.25f);
    prefs.SetString(PrefsKey::TestValue, "ninja");
    EXPECT_EQ(prefs.GetString(PrefsKey::TestValue), "ninja");
    EXPECT_EQ(run.store().GetString("TestValue"), "ninja");
}

TEST_F(DataManagerTest, TestValueSurvivesARestart) {
    {
        // The inner scope destroys the first world before the second opens the same folder. The
        // test makes no explicit save call, so keeping the value is up to the code under test.
        GameRun first(dir.Path());
        EXPECT_EQ(first.manager->DataContainer().TestValue(), 0.0f);
        first.manager->DataContainer().SetTestValue(2.5f);
        EXPECT_EQ(first.manager->DataContainer().TestValue(), 2.5f);
    }
    GameRun second(dir.Path());
    EXPECT_EQ(second.manager->DataContainer().TestValue(), 2.5f);
    EXPECT_EQ(second.store().GetFloat("TestValue"), 2.5f);
}

TEST_F(DataManagerTest, ObjectsRoundTripAsCompactJson) {
    GameRun run(dir.Path());
    IPrefsManager& prefs = run.prefs();
    const Loadout fallback{9, {1}, "fallback"};

    // The fallback differs from Loadout{} in each field, so a mix-up of the two answers would
    // show.
    EXPECT_EQ(prefs.Get<Loadout>(PrefsKey::TestValue, fallback), fallback);
    EXPECT_EQ(prefs.Get<Loadout>(PrefsKey::TestValue), Loadout{}) << "nothing stored reads as an empty value";
    EXPECT_EQ(prefs.Get<std::vector<int>>(PrefsKey::TestValue), std::vector<int>{});

    const Loadout stored{3, {0, 13}, "katana"};
    prefs.Set(PrefsKey::TestValue, stored);
    // The JSON library sorts object keys by default, hence name, owned, skin although the macro
    // lists skin first. Changing the macro's order would not change this text.
    EXPECT_EQ(prefs.GetString(PrefsKey::TestValue), R"({"name":"katana","owned":[0,13],"skin":3})");
    EXPECT_EQ(prefs.Get<Loadout>(PrefsKey::TestValue, fallback), stored);
    EXPECT_EQ(prefs.Get<Loadout>(PrefsKey::TestValue), stored);

    prefs.Set(PrefsKey::TestValue, std::vector<int>{0, 13});
    EXPECT_EQ(prefs.GetString(PrefsKey::TestValue), "[0,13]");

    // An empty string counts as nothing stored.
    prefs.SetString(PrefsKey::TestValue, "");
    EXPECT_EQ(prefs.Get<Loadout>(PrefsKey::TestValue, fallback), fallback);
    // Covers the whole test: neither a missing value nor an empty string may be logged as an
    // error.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0);
}

TEST_F(DataManagerTest, UnreadableStoredTextIsLoggedAndAnsweredWithTheDefault) {
    GameRun run(dir.Path());
    IPrefsManager& prefs = run.prefs();
    const std::vector<int> fallback{7};

    // The first text is cut off and does not parse; the other two are valid JSON but no arrays, so
    // they fail only on conversion to a vector.
    for (const std::string text : {"[0,", "{\"a\":1}", "\"text\""}) {
        SCOPED_TRACE(text);
        prefs.SetString(PrefsKey::TestValue, text);
        log.lines.clear();
        EXPECT_EQ(prefs.Get<std::vector<int>>(PrefsKey::TestValue, fallback), fallback);
        EXPECT_EQ(prefs.Get<std::vector<int>>(PrefsKey::TestValue), std::vector<int>{});
        // One error for each of the two reads above, since the log is cleared after the text has
        // been written.
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 2);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "TestValue"));
    }
}

TEST_F(DataManagerTest, FirstManagerIsTheInstanceAndALaterOneRemovesItself) {
    GameRun run(dir.Path());
    EXPECT_EQ(DataManager::Instance(), run.manager);
    EXPECT_EQ(run.manager->object().Scene(), engine::kKeptScene);

    engine::Object& copyObject = run.world->CreateObject("DataManager (copy)");
    copyObject.AddComponent<DataManager>();
    EXPECT_EQ(DataManager::Instance(), run.manager);
    // A plain reference could not be tested once the object is gone; the Ref turns false instead.
    engine::Ref<engine::Object> copy(copyObject);
    run.world->Step(kFrame);
    EXPECT_FALSE(copy) << "destroyed at the end of the frame";
    EXPECT_EQ(DataManager::Instance(), run.manager);

    EXPECT_THROW(run.manager->EncryptedPrefsManager(), NotImplementedException);

    // Ending the world must clear the static instance, or the next run would find a dead manager.
    run.world.reset();
    EXPECT_EQ(DataManager::Instance(), nullptr);
}

}  // namespace
}  // namespace AppCore::test
