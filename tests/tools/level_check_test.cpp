// The level check: the game's own levels pass it, and each fault the game cannot live with is
// reported against the file and the object at fault. The faults are made in a small two-level
// fixture (a ground box, a checkpoint, one zone guarding two enemies and a hostage, a finish), in the second
// level unless the fault is about a single level.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "core/campaign.h"
#include "engine/log/log.h"
#include "tools/level_check.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Level files are built as JSON, damaged in memory, written to a temporary folder and handed to
// the level check, whose problems are then matched by text, file and object. Most faults start
// from this fixture; the duel faults start from the game's own level files, which are just read.
// The helpers return references into the JSON, so a fault edits the level in place before it is
// written. The fixture class owns the folder, and the tests also run undamaged levels, so that a
// reported problem can be put down to the fault.
const char* const kFixture = R"({"name": "Fixture", "children": [
  {"name": "Ground", "tag": "Ground", "position": [10, -1, 0], "scale": [40, 2, 4],
   "components": [{"type": "BoxCollider"}]},
  {"template": "Prefabs/CheckPoint", "position": [3, 0, 0]},
  {"id": "zone", "template": "Prefabs/SlowMotionZone", "name": "Zone", "position": [5, 2, 0],
   "overrides": {"SlowMotionMode": {
     "_enemiesList": [{"ref": "enemyA", "component": "Enemy"}, {"ref": "enemyB", "component": "Enemy"}],
     "_pathPoints": [{"ref": "start"}, {"ref": "atA"}, {"ref": "atB"}, {"ref": "end"}],
     "_hostage": {"ref": "hostage", "component": "Hostage"},
     "_pathPointsIfHostage": [{"ref": "start"}, {"ref": "atA"}, {"ref": "atHostage"}, {"ref": "end"}]}},
   "children": [
     {"id": "start", "name": "Start", "layer": 2, "position": [0, -2, 0]},
     {"id": "atA", "name": "AtA", "layer": 2, "position": [4, -2, 0]},
     {"id": "atB", "name": "AtB", "layer": 2, "position": [7, -2, 0]},
     {"id": "atHostage", "name": "AtHostage", "layer": 2, "position": [5.5, -2, 0]},
     {"id": "end", "name": "End", "layer": 2, "position": [9, -2, 0]}]},
  {"id": "enemyA", "template": "Prefabs/Enemy", "name": "EnemyA", "position": [9, 0, 0]},
  {"id": "enemyB", "template": "Prefabs/Enemy", "name": "EnemyB", "position": [12, 0, 0]},
  {"id": "hostage", "template": "Prefabs/Hostage", "name": "Hostage", "position": [10.5, 0, 0]},
  {"id": "finish", "template": "Prefabs/Finish", "position": [25, 1.5, 0]}
]})";

/// Where the fixture's first level starts: on its ground, well before the zone.
constexpr glm::vec2 kFixtureStart{0, 0};

// Finds the first direct child whose name, id or template equals `name`, so an object without a
// name, such as the checkpoint, is found by "Prefabs/CheckPoint". The result points into
// `level["children"]`: adding or erasing children can make it invalid, so take it again
// afterwards.
json& Child(json& level, const std::string& name) {
    for (json& child : level["children"]) {
        if (child.value("name", "") == name || child.value("id", "") == name ||
            child.value("template", "") == name) {
            return child;
        }
    }
    // A misspelt name ends the test here rather than letting a fault change nothing.
    throw std::logic_error("the fixture has no child " + name);
}

// The fields the zone sets on its SlowMotionMode component, for editing in place. operator[] on a
// mutable json adds a key that does not exist, so a misspelt field would be added silently instead
// of failing.
json& Zone(json& level) {
    return Child(level, "Zone")["overrides"]["SlowMotionMode"];
}

// One problem to a line, for failure messages; empty when there are none.
std::string Joined(const std::vector<Game::Tools::LevelProblem>& problems) {
    std::string text;
    for (const auto& p : problems) text += p.ToString() + "\n";
    return text;
}

// Gives each test an asset folder of its own with an empty, real Levels folder, while the other
// entries are links to the game's assets. Tests may write freely under Levels; anything written
// below another entry would go through its link into the game's own files.
class LevelCheckTest : public testing::Test {
protected:
    // The folder is named after the process alone, so tests in one process use the same path one
    // after another. That is why whatever is there is removed first.
    LevelCheckTest()
        : dir_(fs::temp_directory_path() / ("velkaro-level-check-" + std::to_string(::getpid()))) {
        engine::SetLogToStderr(false);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Levels");
        // The game's templates, so that a folder here is checked like the game's own.
        for (const auto& entry : fs::directory_iterator(VELKARO_ASSET_DIR)) {
            // Levels is left out because it was just made as a real folder; a link there would
            // send the written levels into the game's assets.
            if (entry.path().filename() != "Levels")
                fs::create_symlink(entry.path(), dir_ / entry.path().filename());
        }
    }
    // remove_all deletes a link itself and does not follow it, so the game's assets stay. The
    // error code keeps a failed removal from throwing out of the destructor.
    ~LevelCheckTest() override {
        engine::SetLogToStderr(true);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    std::string Write(const std::string& name, const json& level) {
        const fs::path path = dir_ / "Levels" / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a check opens the path. A file of the same name is replaced.
        std::ofstream(path) << level.dump(1);
        return path.string();
    }

    /// Checks the fixture as two levels, the second one changed by `fault`.
    std::vector<Game::Tools::LevelProblem> CheckFixture(const std::function<void(json&)>& fault) {
        json second = json::parse(kFixture);
        // A null `fault` leaves the second level equal to the first, which is the sound case.
        if (fault) fault(second);
        return Game::Tools::CheckLevelFiles(
            {Write("Level0.json", json::parse(kFixture)), Write("Level1.json", second)}, VELKARO_ASSET_DIR,
            kFixtureStart);
    }

    fs::path dir_;
};

TEST_F(LevelCheckTest, TheGameLevelsAreSound) {
    const std::string scene = std::string(VELKARO_ASSET_DIR) + "/Scenes/Game.json";
    std::string error;
    const auto files = Game::Tools::LevelListFiles(scene, error);
    // Asserted before the loop, so that the names below are compared for a list of the right
    // length. The campaign supplies the number, so adding a level to both keeps the test valid.
    ASSERT_EQ(files.size(), static_cast<size_t>(AppCore::TheCampaign().LevelCount())) << error;
    for (size_t index = 0; index < files.size(); ++index) {
        EXPECT_EQ(fs::path(files[index]).filename(), "Level" + std::to_string(index) + ".json")
            << "the level list holds the campaign's templates in play order";
    }
    const auto problems = Game::Tools::CheckLevelList(scene);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST_F(LevelCheckTest, ALevelListOfAnotherLengthThanTheCampaignIsReported) {
    Write("Level0.json", json::parse(kFixture));
    // The scene goes into a new folder because "Scenes" here is a link to the game's own, and
    // writing Game.json there would overwrite the real one. Its place one level below the asset
    // root is the same.
    fs::create_directories(dir_ / "Other");
    const fs::path scene = dir_ / "Other" / "Game.json";
    std::ofstream(scene)
        << R"({"objects": [{"overrides": {"GameController": {"_levelList": [{"asset": "Levels/Level0"}]}}}]})";
    // (The fixture starts away from the default checkpoint, which is reported too.)
    const auto problems = Game::Tools::CheckLevelList(scene.string());
    // back() on an empty vector is undefined, hence the assertion first. The length problem is
    // expected last, after those of the level itself.
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.back().file, scene.string());
    EXPECT_NE(problems.back().message.find("_levelList has 1 entries, but"), std::string::npos)
        << Joined(problems);
    const std::string levels = std::to_string(AppCore::TheCampaign().LevelCount());
    EXPECT_NE(problems.back().message.find("Campaign.json has " + levels + " levels"), std::string::npos)
        << Joined(problems);
}

TEST_F(LevelCheckTest, ABadCampaignFileIsTheOnlyProblemReported) {
    // Removes just the link. Without this step the stream below would write through it and replace
    // the game's own Campaign.json.
    fs::remove(dir_ / "Data");
    fs::create_directories(dir_ / "Data");
    std::ofstream(dir_ / "Data" / "Campaign.json") << R"({"settings": []})";
    const auto problems = Game::Tools::CheckLevelFiles({Write("Level0.json", json::parse(kFixture))},
                                                       dir_.string(), kFixtureStart);
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    // The path is expected twice: once as the file that ToString() puts in front, and once at the
    // start of the message itself.
    EXPECT_EQ(problems[0].ToString(), (dir_ / "Data" / "Campaign.json").string() + ": " +
                                          (dir_ / "Data" / "Campaign.json").string() +
                                          ": \"settings\" must be a non-empty list");
}

// The fixture's numbers depend on each other. The ground is centred at x = 10 and 40 wide, so it
// runs from -10 to 30, with its top at -1 + 1 = 0. Path points are relative to the zone at (5, 2):
// AtA at (4, -2) is (9, 0), where EnemyA stands, and AtB is (12, 0), where EnemyB stands. Moving
// the zone or an enemy means moving the points too.
TEST_F(LevelCheckTest, TheFixtureIsSound) {
    const auto problems = CheckFixture(nullptr);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
}

/// A crate hung at x = `x` above the ground, dropped by the rope `rope` (a reference, or null).
json HangingCrate(float x, json rope) {
    // nlohmann::json reads a braced list as an object when each element is a pair starting with a
    // string, and as an array otherwise. The brace depth therefore matters: "position" becomes an
    // array of three numbers and "components" an array of three objects.
    return {{"name", "Crate"},
            {"tag", "Cube"},
            {"position", {x, 2.6, 0}},
            {"components",
             {{{"type", "Rigidbody"}, {"isKinematic", true}},
              {{"type", "HangingCrate"}, {"_rope", std::move(rope)}},
              {{"type", "BoxCollider"}}}}};
}

// One fault and the problem it must cause. `message` is searched in the problem's whole text and
// the first match is the one compared, so it has to be specific enough not to match another
// problem. Further problems caused by the same fault do not fail the case.
struct FaultCase {
    const char* name;
    std::function<void(json&)> fault;  ///< made in the second level
    const char* object;                ///< the object named in the problem ("" for the level)
    const char* message;               ///< a part of the problem's message
};

TEST_F(LevelCheckTest, EachFaultIsReportedAgainstItsFileAndObject) {
    // The first case erases the last child, so the finish has to stay last in kFixture.
    const std::vector<FaultCase> cases = {
        {"no finish", [](json& l) { l["children"].erase(l["children"].size() - 1); }, "",
         "no object is tagged \"Finish\""},
        {"two finishes",
         [](json& l) {
             l["children"].push_back(
                 {{"template", "Prefabs/Finish"}, {"name", "Finish2"}, {"position", {28, 0, 0}}});
         },
         "", "2 objects are tagged \"Finish\" (\"Fixture/Finish\", \"Fixture/Finish2\")"},
        {"a finish in the air",
         [](json& l) {
             Child(l, "finish")["position"] = {25, 3, 0};
         },
         "Finish", "does not stand 1.5 above ground"},
        {"a finish with its origin on the ground (a skipped level would put the player inside it)",
         [](json& l) {
             // The expected point is the finish moved by (1, -1.5): from (25, 0) that gives (26,
             // -1.5), below the ground's top at 0. From the sound height of 1.5 it would be
             // exactly on the ground.
             Child(l, "finish")["position"] = {25, 0, 0};
         },
         "Finish", "the skip advert puts the player at (26.00, -1.50)"},
        {"a zone without enemies", [](json& l) { Zone(l)["_enemiesList"] = json::array(); }, "Zone",
         "has no enemies"},
        {"a path shorter than the group and one",
         [](json& l) {
             // A path needs its start and one point for each enemy: 2 + 1 = 3, and this one has 2.
             Zone(l)["_pathPoints"] = {{{"ref", "start"}}, {{"ref", "atA"}}};
         },
         "Zone", "_pathPoints has 2 points; a group of 2 needs at least 3"},
        {"a hostage without its second path", [](json& l) { Zone(l).erase("_pathPointsIfHostage"); },
         "Hostage", "the hostage has no second path"},
        {"a reference to a missing object",
         [](json& l) {
             // Index 2 is the "[2]" in the expected message. Here the object is named inside the
             // message, while the problem's own object field stays empty.
             Zone(l)["_pathPoints"][2] = {{"ref", "nowhere"}};
         },
         "",
         "object \"Fixture/Zone\" (id \"zone\"): overrides: component \"SlowMotionMode\": field "
         "\"_pathPoints\": [2]: no object with id \"nowhere\""},
        {"an empty entry in a list", [](json& l) { Zone(l)["_pathPoints"][2] = nullptr; }, "Zone",
         "SlowMotionMode._pathPoints[2] is empty"},
        {"a reference out of the level",
         [](json& l) {
             // Refers to the enemy template instead of an enemy placed in this level.
             Zone(l)["_enemiesList"][1] = {{"asset", "Prefabs/Enemy"}, {"component", "Enemy"}};
         },
         "Zone", "SlowMotionMode._enemiesList[1] refers to \"Enemy\", which is not part of the level"},
        {"an enemy of no zone",
         [](json& l) {
             l["children"].push_back(
                 {{"template", "Prefabs/Enemy"}, {"name", "Stray"}, {"position", {18, 0, 0}}});
         },
         "Stray", "belongs to no slow-motion zone"},
        {"a hostage of no zone", [](json& l) { Zone(l).erase("_hostage"); }, "Hostage",
         "guarded by no slow-motion zone"},
        {"a checkpoint in the air",
         [](json& l) {
             // The restart point is 0.05 above the checkpoint's origin, so a checkpoint at y = 2
             // gives 2.05, with the ground's top still at 0.
             Child(l, "Prefabs/CheckPoint")["position"] = {3, 2, 0};
         },
         "CheckPoint", "the restart point at (3.00, 2.05) does not stand on ground"},
        {"a hanging crate without a rope", [](json& l) { l["children"].push_back(HangingCrate(9, nullptr)); },
         "Crate", "the hanging crate has no rope"},
        {"a crate dropped by a rope after the zone of the enemy under it",
         [](json& l) {
             l["children"].push_back({{"id", "rope"}, {"template", "Prefabs/Rope"}, {"position", {7, 0, 0}}});
             // The crate hangs over EnemyA at x = 9, whose zone is at x = 5. The rope at x = 7
             // comes after the zone, so the player would reach the zone first.
             l["children"].push_back(HangingCrate(9, {{"ref", "rope"}}));
         },
         "Crate", "the crate's rope at x = 7.00 is not before the zone \"Fixture/Zone\""},
        {"a zone on a layer that ray casts see", [](json& l) { Child(l, "Zone")["layer"] = 0; }, "Zone",
         "a trigger on layer 0"},
        {"ground that does not continue from the previous finish",
         [](json& l) {
             // Ground and finish both go down by 3, so the finish still stands 1.5 above its
             // ground, and it is the join to the previous level, whose ground is at 0, that
             // breaks.
             Child(l, "Ground")["position"] = {10, -4, 0};
             Child(l, "finish")["position"] = {25, -1.5, 0};
         },
         "", "the level does not continue from the finish of"},
        {"ground that starts at the finish but not behind it",
         [](json& l) {
             // The ground now runs from 24.5 to 64.5. That covers the previous finish at x = 25
             // but not the point 1.5 before it, 23.5.
             Child(l, "Ground")["position"] = {44.5, -1, 0};
         },
         "", "there is no ground under (23.50, 0.00)"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = CheckFixture(c.fault);
        const auto p =
            std::find_if(problems.begin(), problems.end(), [&](const Game::Tools::LevelProblem& p) {
                return p.ToString().find(c.message) != std::string::npos;
            });
        // Guards the uses of `p` below. As an assertion it also ends the whole test, so the cases
        // after a failing one are not run; the trace names the case.
        ASSERT_NE(p, problems.end()) << Joined(problems);
        // The first level is the sound fixture, so a match against Level0.json would mean the
        // wrong file was blamed.
        EXPECT_EQ(fs::path(p->file).filename(), "Level1.json") << p->ToString();
        EXPECT_EQ(p->object, *c.object ? std::string("Fixture/") + c.object : "") << p->ToString();
    }
}

/// A trigger of the Sensei duel level by id.
json& Trigger(json& level, const std::string& id) {
    // Relies on the trigger being the second entry in the object's "components" list; reordering
    // them in a level file would make the faults edit another component.
    return Child(level, id)["components"][1];
}

TEST_F(LevelCheckTest, EachBrokenDuelRuleIsReportedAgainstItsTrigger) {
    // The game's own Sensei level: the run-in trigger0, then the stations L and R.
    std::ifstream in(std::string(VELKARO_ASSET_DIR) + "/Levels/Level9.json");
    const json sound = json::parse(in);
    // The start is derived from stationL, 16 to its left and 0.1 below, so it follows the station
    // if the level is moved.
    const glm::vec2 start(Child(const_cast<json&>(sound), "stationL")["position"][0].get<float>() - 16,
                          Child(const_cast<json&>(sound), "stationL")["position"][1].get<float>() - 0.1f);
    const auto check = [&](const std::function<void(json&)>& fault) {
        // A fresh copy for each case, so that faults do not add up.
        json level = sound;
        if (fault) fault(level);
        return Game::Tools::CheckLevelFiles({Write("Level0.json", level)}, VELKARO_ASSET_DIR, start);
    };
    // The unchanged level must give no problems from this start; otherwise a case could match a
    // problem that was there already.
    const auto clean = check(nullptr);
    ASSERT_TRUE(clean.empty()) << Joined(clean);

    const std::vector<FaultCase> cases = {
        {"a trigger with one arrow", [](json& l) { Trigger(l, "triggerL")["_arrows"].erase(1); }, "TriggerL",
         "needs 2 entries in _nextWayPoint, _arrows and _directions (it has 2, 1 and 2)"},
        {"a way point beside the Sensei points",
         [](json& l) {
             // Copied before push_back, which may move the children and leave a reference to
             // stationR dangling. The new id keeps the reference below from meaning stationR
             // itself, and the 0.2 shift puts the point beside the Sensei point instead of on it.
             json nearR = Child(l, "stationR");
             nearR["id"] = "nearR";
             nearR["position"][0] = nearR["position"][0].get<float>() + 0.2f;
             l["children"].push_back(nearR);
             Trigger(l, "triggerL")["_nextWayPoint"][0] = {{"ref", "nearR"}};
         },
         "TriggerL", "is not one of the two Sensei points of \"TriggerR\""},
        {"a way point in no trigger",
         [](json& l) {
             Trigger(l, "triggerR")["_nextWayPoint"][1] = {{"ref", "senseiP2"}};
         },
         "TriggerR", "lies in 0 duel triggers"},
        {"a somersault through another trigger",
         [](json& l) {
             // Both directions now lead from the run-in straight to stationR, skipping stationL,
             // so the way there crosses TriggerL.
             Trigger(l, "trigger0")["_nextWayPoint"] = {{{"ref", "stationR"}}, {{"ref", "stationR"}}};
         },
         "Trigger0", "passes through the duel trigger \"TriggerL\""},
        {"a run-in trigger with two Sensei points",
         [](json& l) {
             Trigger(l, "trigger0")["_wayPointsForSensei"].push_back({{"ref", "senseiP2"}});
         },
         "Trigger0", "has 2 Sensei points; it needs exactly 1"},
        {"a trigger no somersault reaches",
         [](json& l) {
             json extra = Child(l, "triggerR");
             extra["id"] = "triggerFar";
             extra["name"] = "TriggerFar";
             // The copy is 9 to the right of TriggerR, and no way point was added that leads into
             // it.
             extra["position"][0] = extra["position"][0].get<float>() + 9;
             l["children"].push_back(extra);
         },
         "TriggerFar", "the duel trigger is never reached"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto problems = check(c.fault);
        const auto p =
            std::find_if(problems.begin(), problems.end(), [&](const Game::Tools::LevelProblem& p) {
                return p.ToString().find(c.message) != std::string::npos;
            });
        ASSERT_NE(p, problems.end()) << Joined(problems);
        // The prefix is the name of the level's root object, not of the file, which was written as
        // Level0.json.
        EXPECT_EQ(p->object, std::string("Level9/") + c.object) << p->ToString();
    }
}

TEST_F(LevelCheckTest, ABattleStageWithoutADestinationIsReported) {
    // Like FaultCase, but each case also names the duel level it needs, since the stages differ
    // between duels.
    struct StageCase {
        const char* name;
        const char* level;  ///< the game's duel level the fault is made in
        std::function<void(json&)> fault;
        const char* object;
        const char* message;
    };
    const std::vector<StageCase> cases = {
        {"a winter trigger with no middle point for stage 2", "Level29",
         [](json& l) {
             // The same index is erased from all three lists because they are parallel: lists of
             // unequal length would be reported as that fault instead. Holding `t` and `p`
             // together is fine, as the children array itself does not change.
             json& t = Trigger(l, "triggerFL");
             t["_nextPointsForMainCharacter"].erase(2);
             t["_arrows"].erase(2);
             t["_directions"].erase(2);
             json& p = Trigger(l, "triggerPL");
             for (const char* list : {"_nextPointsForMainCharacter", "_arrows", "_directions"}) {
                 // Erased twice at 0 to drop the first two entries: after the first call the
                 // second entry has moved to index 0.
                 p[list].erase(0);
                 p[list].erase(0);
             }
         },
         "TriggerPL", "entered in stage 2 the trigger offers no destination"},
        {"an angry-ninja trigger whose stage-1 points are not the ninja's", "Level19",
         [](json& l) {
             // Each entry is redirected, so that no stage-1 destination is left that would still
             // fit the ninja.
             for (json& q : Trigger(l, "triggerFL")["_nextPointsForAngryNinja"]) q = {{"ref", "ninjaQ0"}};
         },
         "TriggerFL", "entered in stage 1 the trigger offers no destination"},
        {"an angry-ninja trigger with two arrows", "Level19",
         [](json& l) { Trigger(l, "triggerSL")["_arrows"].erase(2); }, "TriggerSL",
         "needs 3 entries in _nextWayPoint, _nextPointsForAngryNinja, _arrows and _directions (it has 3, 3, "
         "2 and 3)"},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::ifstream in(std::string(VELKARO_ASSET_DIR) + "/Levels/" + c.level + ".json");
        json level = json::parse(in);
        c.fault(level);
        // The start is at (1000000, 1000000), far from any ground. A problem about it does not
        // disturb the case, because the search below looks for the stage's own message.
        const auto problems =
            Game::Tools::CheckLevelFiles({Write("Level0.json", level)}, VELKARO_ASSET_DIR, glm::vec2(1e6f));
        const auto p =
            std::find_if(problems.begin(), problems.end(), [&](const Game::Tools::LevelProblem& p) {
                return p.ToString().find(c.message) != std::string::npos;
            });
        ASSERT_NE(p, problems.end()) << Joined(problems);
        EXPECT_EQ(p->object, std::string(c.level) + "/" + c.object) << p->ToString();
    }
}

TEST_F(LevelCheckTest, TheFirstLevelStartsAtTheDefaultCheckpoint) {
    // The fixture has no ground there: reported against level 0; level 1 still continues from
    // level 0's finish.
    const auto problems = Game::Tools::CheckLevelFiles(
        {Write("Level0.json", json::parse(kFixture)), Write("Level1.json", json::parse(kFixture))},
        VELKARO_ASSET_DIR, Game::Tools::kFirstStart);
    // Exactly one problem: the fixture's ground begins at x = -10, far from the checkpoint at
    // -35.5, while level 1 is measured from level 0's finish and not from this start.
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(fs::path(problems[0].file).filename(), "Level0.json");
    EXPECT_NE(problems[0].message.find("from the default checkpoint at (-35.50, 1.60)"), std::string::npos)
        << problems[0].ToString();
}

TEST_F(LevelCheckTest, EveryTenthLevelStartsAgainAtTheDefaultCheckpoint) {
    // Level 10's ground lies only around the first start, nowhere near level 9's finish.
    json away = json::parse(kFixture);
    // This ground runs from x = -10 to 10, with the finish moved to 8 to stay on it. The previous
    // finish at x = 25 is well outside, so level 10 passes only if it is measured from the first
    // start.
    Child(away, "Ground")["position"] = {0, -1, 0};
    Child(away, "Ground")["scale"] = {20, 2, 4};
    Child(away, "finish")["position"] = {8, 1.5, 0};
    std::vector<std::string> files;
    // Twelve levels, so that level 11 is checked as well: it has to continue from level 10's
    // finish at x = 8.
    for (int i = 0; i < 12; ++i) {
        files.push_back(Write(fmt::format("Level{}.json", i), i == 10 ? away : json::parse(kFixture)));
    }
    const auto problems = Game::Tools::CheckLevelFiles(files, VELKARO_ASSET_DIR, kFixtureStart);
    EXPECT_TRUE(problems.empty()) << Joined(problems);

    // Level 1 does not get that exception.
    const auto second = Game::Tools::CheckLevelFiles({files[0], Write("Level1.json", away)},
                                                     VELKARO_ASSET_DIR, kFixtureStart);
    ASSERT_EQ(second.size(), 1u) << Joined(second);
    EXPECT_NE(second[0].message.find("does not continue from the finish of"), std::string::npos);
}

TEST_F(LevelCheckTest, FromLevelFourOnAGroupHasItsHostageInTheStraightLine) {
    // The fixture's hostage stands on the ground between its two enemies; raised on a scaffold
    // above them, no straight stroke through them touches her.
    json raised = json::parse(kFixture);
    Child(raised, "hostage")["position"] = {10.5, 3.3, 0};
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i) files.push_back(Write(fmt::format("Level{}.json", i), json::parse(kFixture)));
    EXPECT_TRUE(Game::Tools::CheckLevelFiles(files, VELKARO_ASSET_DIR, kFixtureStart).empty());

    // Both levels get the raised hostage, and the single problem expected below shows that level 3
    // is exempt and level 4 is not. Write returns the same paths as before, so the order of the
    // list is unchanged.
    files[3] = Write("Level3.json", raised);  // before level 4 it is not needed
    files[4] = Write("Level4.json", raised);
    const auto problems = Game::Tools::CheckLevelFiles(files, VELKARO_ASSET_DIR, kFixtureStart);
    ASSERT_EQ(problems.size(), 1u) << Joined(problems);
    EXPECT_EQ(fs::path(problems[0].file).filename(), "Level4.json");
    EXPECT_NE(problems[0].message.find("no group has its hostage in the straight line"), std::string::npos);
}

TEST_F(LevelCheckTest, AFolderIsCheckedInLevelOrderAndGapsAreReported) {
    Write("Level0.json", json::parse(kFixture));
    Write("Level2.json", json::parse(kFixture));
    Write("Level10.json", json::parse(kFixture));
    const auto files = Game::Tools::FindLevelFiles((dir_ / "Levels").string());
    ASSERT_EQ(files.size(), 3u);
    // Sorted by number: as text, "Level10.json" would come before "Level2.json".
    EXPECT_EQ(fs::path(files[2]).filename(), "Level10.json");

    const auto problems = Game::Tools::CheckLevelFolder((dir_ / "Levels").string(), kFixtureStart);
    // The exact count also shows that the three levels present cause no problem of their own,
    // despite the gaps between them.
    ASSERT_EQ(problems.size(), 8u) << Joined(problems);  // 1 and 3 to 9
    EXPECT_EQ(problems.front().ToString(), (dir_ / "Levels").string() + ": Level1.json is missing");
}

}  // namespace
