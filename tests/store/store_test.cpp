// The store and the dojo played headless through the same GameApp the executable runs, acting
// only as a player does: clicks at the centres of named interface elements. What happened is
// read from the stored preferences, the trace and the game's objects. A "restart" runs the
// velkaro executable for the first session and the game in this process for the next one.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_module.h"
#include "engine/render/renderers.h"
#include "engine/ui/ui_system.h"
#include "gameplay/game_controller.h"
#include "store/character_skin_manager.h"
#include "store/rooms_manager.h"
#include "store/store.h"
#include "store/store_card.h"
#include "store/sword_manager.h"
#include "tests/support/files.h"
#include "tests/support/frames.h"
#include "tests/support/game_run.h"
#include "tests/support/log_capture.h"
#include "tests/support/scratch_dir.h"
#include "ui/ui_manager.h"

namespace {

using test_support::kFrame;
using Json = nlohmann::json;

// Plays whole game sessions from seeded preferences, through clicks, to stored results. A test
// usually calls Seed, then RunExecutable or Launch, then Click and RunFor, and finally checks the
// preferences, the trace and the live objects. Both ways of running the game share one data
// folder, which is how a purchase made in one process reaches the next. World, Ui, Model and the
// other accessors dereference without a check, so they need a successful Launch first. A failed
// ASSERT inside a helper returns from that helper alone, hence the ASSERT_NO_FATAL_FAILURE around
// the calls.
class StoreTest : public testing::Test {
protected:
    // Holds every test of the fixture to a run without logged errors. Warnings do not count, so
    // tests with damaged preferences can expect them and still pass.
    void TearDown() override {
        const std::vector<std::string> errors = log_.Texts(engine::LogLevel::Error);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // reached on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.size() << " errors logged, the first: " << errors.front();
    }

    // A subfolder of the scratch folder, so that the click script and both traces lie outside it
    // and a test can delete the data alone.
    std::string DataDir() const { return (scratch_.Path() / "data").string(); }

    /// Writes preferences before the game first starts.
    void Seed(const std::function<void(engine::Prefs&)>& fill) {
        // Opens the same folder the game will use, so values from an earlier Seed or session are
        // still there unless `fill` clears them. The object is gone when Seed returns, before a
        // game opens the store.
        engine::Prefs prefs(DataDir());
        fill(prefs);
        prefs.Save();
    }

    /// Runs the executable headless on the data folder with a script of clicks, one every half
    /// second from `start` seconds, then the given seconds more; its trace goes to firstTrace_.
    void RunExecutable(const std::vector<std::string>& clicks, double start = 2.0) {
        // Each script line is one JSON object with a time and an element name. With seven clicks
        // from 2.0 s, the last falls at 5.6 s, t ends at 6.2 and the executable is told to run 7.7
        // s.
        const auto script = scratch_.Path() / "script.jsonl";
        std::ofstream out(script);
        double t = start;
        for (const std::string& name : clicks) {
            out << Json{{"t", t}, {"click", name}}.dump() << "\n";
            t += 0.6;
        }
        // Closing flushes the script to disk; the executable started below would otherwise find it
        // empty or cut short.
        out.close();
        // The single quotes keep paths with spaces whole in the shell. The output is discarded, so
        // on a failure the command in the assertion message is what there is to go on.
        const std::string command = std::string("'") + VELKARO_BINARY + "' --headless --offline --seconds " +
                                    std::to_string(t + 1.5) + " --data-dir '" + DataDir() + "' --input '" +
                                    script.string() + "' --trace '" + firstTrace_.string() +
                                    "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    /// The stored preferences while the game is not running.
    std::unique_ptr<engine::Prefs> StoredPrefs() { return std::make_unique<engine::Prefs>(DataDir()); }

    // Starts the game in this process, replacing the one in game_. The new GameApp is built before
    // the assignment destroys the old one, so a test that launches more than once resets game_
    // first to keep two games from overlapping.
    void Launch(app::AdsOption ads = app::AdsOption::Ready, std::optional<int> autoplay = std::nullopt,
                bool shop = false) {
        app::Options options;
        options.autoplay = autoplay;
        options.shop = shop;
        options.headless = true;
        options.offline = true;
        options.frameSeconds = kFrame;
        options.ads = ads;
        options.dataDir = DataDir();
        options.tracePath = tracePath_.string();
        game_ = std::make_unique<app::GameApp>(options);
        std::string error;
        ASSERT_TRUE(game_->Start(error)) << error;
        // The controller's instance marks the scene as loaded. Controller(), and through it Ui()
        // and Player(), dereference it, so nothing may use them before this wait succeeds.
        ASSERT_TRUE(RunUntil([] { return Game::GameController::Instance() != nullptr; }, 10))
            << "the game scene did not load";
        // Half a second of frames lets the freshly loaded scene run before the first click or
        // check.
        RunFor(0.5);
    }

    engine::World& World() { return game_->world(); }
    Game::GameController& Controller() { return *Game::GameController::Instance(); }
    Game::UIManager& Ui() { return *Controller().UI(); }
    Game::Store& Model() { return *Game::Store::Instance(); }
    engine::Prefs& Prefs() { return engine::PrefsModule::Store(); }
    engine::Object& Player() { return *Controller().Player(); }

    // Steps the game until `done` holds or the seconds have passed, and tells which. Tests also
    // use it the other way round, expecting false to show that something does not happen within a
    // time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return test_support::RunUntil(*game_, done, seconds);
    }
    void RunFor(double seconds) { test_support::RunFor(*game_, seconds); }

    /// Clicks the centre of the element `name` once a press there goes to that element's own
    /// button (at most 5 s of waiting); false when it never does.
    bool Click(std::string_view name) { return test_support::ClickWhenOffered(*game_, name); }

    /// The first object named `name` in the interface, shown or not, or nullptr.
    engine::Object* Named(std::string_view name) { return Named(Ui().object(), name); }
    // Depth-first search that tests a parent before its children and takes children in order, so
    // with duplicate names the earliest in the tree wins. Inactive objects are searched too.
    static engine::Object* Named(engine::Object& root, std::string_view name) {
        if (root.Name() == name) return &root;
        for (engine::Object* child : root.Children()) {
            if (engine::Object* found = Named(*child, name)) return found;
        }
        return nullptr;
    }
    // A name that is not in the tree gives false just like a hidden element, so a false result
    // does not show that the element exists. ActiveInHierarchy also takes hidden parents into
    // account.
    bool Shown(std::string_view name) {
        engine::Object* o = Named(name);
        return o && o->ActiveInHierarchy();
    }

    std::vector<Json> TraceLines(const std::filesystem::path& path, std::string_view kind) {
        // Flushes all open C output streams, because the trace may be read while the game in this
        // process still has it open and lines are waiting in a buffer.
        std::fflush(nullptr);
        std::vector<Json> lines;
        for (Json& line : test_support::ReadJsonLines(path)) {
            // The non-const operator[] adds a null for a missing key, which equals no kind, so
            // lines without one are skipped rather than throwing.
            if (line["kind"] == kind) lines.push_back(std::move(line));
        }
        return lines;
    }

    // The order of the members matters: both trace paths are built from scratch_, and game_ comes
    // last so that it is destroyed first, while the log capture and the folder still exist.
    const test_support::ScratchDir scratch_;
    const std::filesystem::path tracePath_ = scratch_.Path() / "trace.jsonl";
    const std::filesystem::path firstTrace_ = scratch_.Path() / "first.jsonl";
    test_support::LogCapture log_;
    std::unique_ptr<app::GameApp> game_;
};

TEST_F(StoreTest, AFreshInstallOwnsTheFirstItemsAndStoresTheirNames) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(Prefs().GetString("skin_name"), "default");
    EXPECT_EQ(Prefs().GetString("sword_name"), "katana");
    EXPECT_EQ(Prefs().GetString("tail_color"), "blue");
    // The default of -1 tells a stored 0 from a missing key: the indexes must really have been
    // written.
    for (const char* key : {"SkinIndex", "SwordIndex", "TrailIndex"})
        EXPECT_EQ(Prefs().GetInt(key, -1), 0) << key;
    // The lists, by contrast, are not written on a fresh install. Item 0 is owned all the same, as
    // the model's answer of {0} shows next.
    for (const char* key : {"SkinList", "SwordList", "TrailList", "Room1_Clickers", "Room1_Items"})
        EXPECT_FALSE(Prefs().HasKey(key)) << key;
    EXPECT_EQ(Model().UnlockedSkinsStoreIndexes(), std::vector<int>{0});
    EXPECT_TRUE(Ui()._skinStoreCard[0]->IsBought());
    EXPECT_FALSE(Ui()._skinStoreCard[1]->IsBought());
    EXPECT_FALSE(Shown("ShopArrow")) << "with no coins nothing can be bought";

    ASSERT_TRUE(Click("DojoButton"));
    // A new room opens with clickers 0 and 13 out of 16; the other room tests build on this
    // starting pair.
    for (int n = 0; n < 16; ++n) EXPECT_EQ(Shown("RoomClicker" + std::to_string(n)), n == 0 || n == 13) << n;
}

// Covers a purchase across two processes: the executable buys skin 3 and sword 3, the stored file
// is read between the sessions, and the game launched here must dress the player from it. The
// balance goes from 5000 through 4820 to 4580.
TEST_F(StoreTest, CoinPurchasesTakeThePriceEquipAndAreWornAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) { p.SetInt("money", 5000); }));
    ASSERT_NO_FATAL_FAILURE(RunExecutable(
        {"ShopButton", "SkinCard3", "SkinBuy3", "StoreRight", "SwordCard3", "SwordBuy3", "StoreClose"}));
    {
        // The block ends the life of this store object before Launch opens the same folder.
        const auto prefs = StoredPrefs();
        EXPECT_EQ(prefs->GetString("SkinList"), "[0,3]");
        EXPECT_EQ(prefs->GetString("SwordList"), "[0,3]");
        EXPECT_EQ(prefs->GetInt("SkinIndex"), 3);
        EXPECT_EQ(prefs->GetInt("SwordIndex"), 3);
        EXPECT_EQ(prefs->GetString("skin_name"), "deadpool");
        EXPECT_EQ(prefs->GetString("sword_name"), "odachi");
        EXPECT_EQ(prefs->GetInt("money"), 5000 - 180 - 240);
    }
    const std::vector<Json> store = TraceLines(firstTrace_, "store");
    std::vector<Json> buys;
    for (const Json& line : store) {
        if (line["action"] == "buy") buys.push_back(line);
    }
    ASSERT_EQ(buys.size(), 2u);
    EXPECT_EQ(buys[0]["page"], "Skin");
    EXPECT_EQ(buys[0]["card"], 3);
    EXPECT_EQ(buys[0]["price"], 180);
    EXPECT_EQ(buys[1]["page"], "Sword");
    EXPECT_EQ(buys[1]["price"], 240);

    // The next session's first level: the ninja wears skin 3 and holds the odachi.
    ASSERT_NO_FATAL_FAILURE(Launch());
    const auto* skin = Player().GetComponent<Game::CharacterSkinManager>();
    const auto* sword = Player().GetComponent<Game::SwordManager>();
    ASSERT_TRUE(skin && sword);
    EXPECT_EQ(skin->Skins(), Skins::Deadpool);
    // The visible body and the rag doll are separate renderers, so both are checked; a skin set on
    // one alone would change the ninja's looks when the bodies swap.
    EXPECT_EQ(skin->_skinnedMeshRendererMain->MeshId(), skin->_meshSkins[3]);
    EXPECT_EQ(skin->_skinnedMeshRendererRagDoll->MeshId(), skin->_meshSkins[3]);
    EXPECT_EQ(sword->Swords(), Swords::Odachi);
    // The chosen sword must be visible with all its parents, while for the katana, the default,
    // ActiveSelf shows that the model itself was switched off.
    EXPECT_TRUE(sword->_odachi.front()->ActiveInHierarchy());
    EXPECT_FALSE(sword->_katanas.front()->ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("money"), 5000 - 180 - 240);
}

// One way an advert can go, and whether the sword must be unlocked afterwards.
struct AdvertCase {
    app::AdsOption ads;
    bool unlocked;
};

class StoreAdvertTest : public StoreTest, public testing::WithParamInterface<AdvertCase> {};

// With 50 coins against a price of 240 the card must offer the advert. Both cases run the same
// clicks and differ in the outcome alone: money stays at 50 either way, and ownership, stored
// list, equipped index and reward count follow `unlocked`.
TEST_P(StoreAdvertTest, AShortBalanceOffersTheAdvertWhichUnlocksOnlyWhenWatched) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) { p.SetInt("money", 50); }));
    ASSERT_NO_FATAL_FAILURE(Launch(GetParam().ads));
    ASSERT_TRUE(Click("ShopButton"));
    ASSERT_TRUE(Click("StoreRight"));
    // NextClick is false while the carousel slides, so this waits for the page to settle before a
    // card on it is clicked.
    ASSERT_TRUE(RunUntil([&] { return Ui().NextClick(); }, 1));
    ASSERT_TRUE(Click("SwordCard3"));
    // A reference to the live card, so the checks after the advert read its new state.
    const Game::StoreCard& card = *Ui()._swordsStoreCard[3];
    EXPECT_TRUE(card.IsReward());
    EXPECT_FALSE(card.CanBeBought());
    EXPECT_EQ(card._buyButtonImage->Sprite(), card._rewardedBuyButtonSprite);
    EXPECT_EQ(card._coinImage->Sprite(), card._rewardSprite);
    EXPECT_FALSE(card._worningIcon->ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("SwordIndex"), 0) << "a locked sword is previewed, not equipped";

    ASSERT_TRUE(Click("SwordBuy3"));
    RunFor(1);
    EXPECT_EQ(Prefs().GetInt("money"), 50) << "an advert takes no coins";
    EXPECT_EQ(Controller().Money(), 50);
    EXPECT_EQ(card.IsBought(), GetParam().unlocked);
    // The default "absent" separates a key that was not written from a stored list: a skipped
    // advert must leave no SwordList behind.
    EXPECT_EQ(Prefs().GetString("SwordList", "absent"), GetParam().unlocked ? "[0,3]" : "absent");
    EXPECT_EQ(Prefs().GetInt("SwordIndex"), GetParam().unlocked ? 3 : 0);
    int rewards = 0;
    // The comparison adds 1 for each matching line, so the sum is the number of rewards in the
    // trace.
    for (const Json& line : TraceLines(tracePath_, "store")) rewards += line["action"] == "reward";
    EXPECT_EQ(rewards, GetParam().unlocked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Adverts, StoreAdvertTest,
                         testing::Values(AdvertCase{app::AdsOption::Ready, true},
                                         AdvertCase{app::AdsOption::Skip, false}));

// A card left raised on one page must be judged again after coins go elsewhere. 250 coins cover
// the sword at 240, the skin takes 180, and the remaining 70 turn the same card into an advert
// offer. Adverts are skipped here, so the sword could become owned only through a wrong coin
// purchase.
TEST_F(StoreTest, ARaisedCardFollowsTheBalanceSpentOnAnotherPage) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) { p.SetInt("money", 250); }));
    ASSERT_NO_FATAL_FAILURE(Launch(app::AdsOption::Skip));
    const Game::StoreCard& sword = *Ui()._swordsStoreCard[3];
    ASSERT_EQ(sword.Price(), 240);
    ASSERT_TRUE(Click("ShopButton"));
    ASSERT_TRUE(Click("StoreRight"));
    ASSERT_TRUE(RunUntil([&] { return Ui().NextClick(); }, 1));
    ASSERT_TRUE(Click("SwordCard3"));
    EXPECT_TRUE(sword.CanBeBought()) << "250 coins cover the sword";

    ASSERT_TRUE(Click("StoreLeft"));
    ASSERT_TRUE(RunUntil([&] { return Ui().NextClick(); }, 1));
    ASSERT_TRUE(Click("SkinCard3"));
    ASSERT_TRUE(Click("SkinBuy3"));
    ASSERT_EQ(Prefs().GetInt("money"), 250 - 180);

    ASSERT_TRUE(Click("StoreRight"));
    ASSERT_TRUE(RunUntil([&] { return Ui().NextClick(); }, 1));
    EXPECT_TRUE(sword.IsUp());
    EXPECT_TRUE(sword.IsReward()) << "70 coins do not cover it: the card offers the advert";
    EXPECT_EQ(sword._buyButtonImage->Sprite(), sword._rewardedBuyButtonSprite);
    ASSERT_TRUE(Click("SwordBuy3"));
    RunFor(1);
    EXPECT_EQ(Prefs().GetInt("money"), 70) << "never below zero";
    EXPECT_FALSE(sword.IsBought()) << "the advert was skipped";
    EXPECT_FALSE(Prefs().HasKey("SwordList"));
    // The skin purchase also leaves a buy line in this trace, so the page has to be compared as
    // well.
    int swordBuys = 0;
    for (const Json& line : TraceLines(tracePath_, "store"))
        swordBuys += line["action"] == "buy" && line["page"] == "Sword";
    EXPECT_EQ(swordBuys, 0);
}

TEST_F(StoreTest, OnlyTheLastTappedCardStaysRaisedWhateverTheTapsPace) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) { p.SetInt("money", 150); }));
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("ShopButton"));
    RunFor(0.5);
    // Reads the height of the card's first child, the part that moves when the card is raised,
    // relative to its anchor.
    const auto bodyY = [&](int n) {
        return Ui()
            ._skinStoreCard[n]
            ->object()
            .Children()
            .front()
            ->GetComponent<engine::UIRect>()
            ->AnchoredPosition()
            .y;
    };
    // Has to be read before the first tap, while card 1 is down; it then serves as the resting
    // height for the other cards too.
    const float rest = bodyY(1);
    // Taps quicker than the 0.3 s rise: each card still ends at its resting or raised height.
    for (const char* card : {"SkinCard1", "SkinCard2", "SkinCard1", "SkinCard4"}) ASSERT_TRUE(Click(card));
    RunFor(0.5);
    EXPECT_FLOAT_EQ(bodyY(1), rest);
    EXPECT_FLOAT_EQ(bodyY(2), rest);
    EXPECT_FLOAT_EQ(bodyY(0), rest);
    EXPECT_FLOAT_EQ(bodyY(4), rest + 75);
    const Game::StoreCard& raised = *Ui()._skinStoreCard[4];
    EXPECT_TRUE(raised.IsReward()) << "220 coins are not there";
    // 150 coins reach skins 1 (100) and 2 (140): only the dearest of them, lowered or not,
    // carries a marker.
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(Ui()._skinStoreCard[n]->_worningIcon->ActiveInHierarchy(), n == 2) << n;
    }
    EXPECT_TRUE(Ui()._skinStoreCard[1]->CanBeBought()) << "a lowered affordable card can still be bought";
    // Being affordable and being pressable are separate: a lowered card keeps CanBeBought while
    // its button takes no presses until the card is raised.
    EXPECT_FALSE(Ui()._skinStoreCard[1]->_buyButton->Interactable());
    EXPECT_EQ(Prefs().GetInt("SkinIndex"), 0) << "locked skins are only previewed";
    // The last tap was on locked skin 4, so the demonstration character shows the silhouette
    // material while the equipped index stays 0.
    EXPECT_EQ(Model()._demonstrationCharacterSkin->_skinnedMeshRendererMain->Materials().front().name,
              "locked");
}

// The trail colours are seen without a tap: on the COLORS page the demonstration character
// swings by itself, and only there.
TEST_F(StoreTest, TheColoursPageSwingsTheDemonstrationCharacterByItself) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("ShopButton"));
    const engine::Animator& demo = *Model()._demonstrationAnimation;
    // Any state other than Idle counts as a swing, so the test does not depend on the names of the
    // swing states.
    const auto swinging = [&] { return !demo.IsInState("Idle"); };
    EXPECT_FALSE(RunUntil(swinging, 3)) << "the CHARACTERS page stands still";
    ASSERT_TRUE(Click("StoreRight"));
    ASSERT_TRUE(RunUntil([&] { return Ui().NextClick(); }, 1));
    EXPECT_FALSE(RunUntil(swinging, 3)) << "the WEAPONS page stands still";
    ASSERT_TRUE(Click("StoreRight"));
    ASSERT_TRUE(RunUntil([&] { return Ui().NextClick(); }, 1));
    // Two rounds show that the swing repeats. Each must start within 2 s and return to Idle within
    // 3 s, and the second round can begin only after the first has ended.
    for (int swing = 0; swing < 2; ++swing) {
        EXPECT_TRUE(RunUntil(swinging, 2)) << "swing " << swing;
        EXPECT_TRUE(RunUntil([&] { return demo.IsInState("Idle"); }, 3)) << "swing " << swing << " ends";
    }
}

TEST_F(StoreTest, TheCarouselIgnoresTheArrowsWhileItSlides) {
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("ShopButton"));
    EXPECT_FALSE(Shown("StoreLeft")) << "no page left of the first";
    ASSERT_TRUE(Click("StoreRight"));
    // Makes sure the slide is still running; otherwise the next click would be an ordinary page
    // change and the test would prove nothing.
    ASSERT_FALSE(Ui().NextClick());
    // Click still returns true, since the press reaches the button. That it was ignored shows in
    // the page below: WEAPONS, not COLORS.
    ASSERT_TRUE(Click("StoreRight"));  // still sliding: ignored
    RunFor(0.6);
    EXPECT_EQ(Ui().CurrentShopPage(), ShopPage::Sword);
    EXPECT_EQ(Ui()._storePageName->Text(), "WEAPONS");
    EXPECT_TRUE(Shown("StoreLeft"));

    ASSERT_TRUE(Click("StoreRight"));
    RunFor(0.6);
    EXPECT_EQ(Ui().CurrentShopPage(), ShopPage::SwordTail);
    EXPECT_EQ(Ui()._storePageName->Text(), "COLORS");
    EXPECT_FALSE(Shown("StoreRight")) << "no page right of the last";
    // The page in view is centred, the others are off the screen.
    EXPECT_FLOAT_EQ(Named("ColorPage")->GetComponent<engine::UIRect>()->AnchoredPosition().x, 0);
}

// Buying a clicker removes it from the open list and appends its follow-ups: [0,13] becomes
// [0,14,3] after 13, then [0,14,7] after 3. The items list keeps the order of purchase. 200 coins
// less 40 and 70 leave 90 for the second session.
TEST_F(StoreTest, TheRoomOpensItsChainAndKeepsItAfterARestart) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) { p.SetInt("money", 200); }));
    // Clicker 13 (40 coins) opens 14 and 3; clicker 3 (70) opens 7.
    ASSERT_NO_FATAL_FAILURE(RunExecutable({"DojoButton", "RoomClicker13", "RoomClicker3"}));
    {
        const auto prefs = StoredPrefs();
        EXPECT_EQ(prefs->GetString("Room1_Items"), "[13,3]");
        EXPECT_EQ(prefs->GetString("Room1_Clickers"), "[0,14,7]");
        EXPECT_EQ(prefs->GetInt("money"), 200 - 40 - 70);
    }
    const std::vector<Json> rooms = TraceLines(firstTrace_, "room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[0]["clicker"], 13);
    EXPECT_EQ(rooms[0]["price"], 40);

    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("DojoButton"));
    for (int n = 0; n < 16; ++n) {
        const bool open = n == 0 || n == 14 || n == 7;
        EXPECT_EQ(Shown("RoomClicker" + std::to_string(n)), open) << n;
        const bool revealed = n == 13 || n == 3;
        // Items are hidden by scale rather than by switching them off: 1 for a bought clicker's
        // item, 0 for the rest.
        EXPECT_EQ(Named("RoomItem" + std::to_string(n))->transform().LocalScale(),
                  glm::vec3(revealed ? 1 : 0))
            << n;
    }
    // 90 coins: clicker 14 (60) is bought, leaving 30, which pays for clicker 0 but not 7 (120).
    ASSERT_TRUE(Click("RoomClicker14"));
    RunFor(0.8);  // the bounce takes 0.75 s
    EXPECT_EQ(Prefs().GetInt("money"), 30);
    EXPECT_FALSE(Shown("RoomClicker14")) << "a bought clicker shrinks away";
    EXPECT_EQ(Named("RoomItem14")->transform().LocalScale(), glm::vec3(1)) << "its item bounced in";
    const auto* seven = Named("RoomClicker7")->GetComponent<Game::RoomClicker>();
    EXPECT_TRUE(seven->IsRewardVideo());
    // Clicker 0 costs exactly the 30 coins left, so a balance equal to the price is enough.
    EXPECT_TRUE(Ui()._room1->CanBuy()) << "clicker 0 is still affordable";
    EXPECT_TRUE(Shown("DojoArrow"));
}

// Clickers 13 and 3 were bought in an earlier session: after the restart they show as used and
// cannot be bought again, and their follow-ups 14 and 7 are open beside clicker 0, whatever the
// stored open list holds.
TEST_F(StoreTest, ClickersBoughtBeforeARestartStayUsed) {
    // `what` completes the trace message of a failing case; `openList` is stored as the open
    // clickers and must not influence the result.
    struct Case {
        const char* what;
        const char* openList;
    };
    for (const Case& c : {Case{"saved with the items", "[0,14,7]"},
                          Case{"left behind by a game closed before the list's save", "[0,14,3]"},
                          Case{"damaged, so the first clickers", "oops"}}) {
        SCOPED_TRACE(std::string("the open list ") + c.what);
        // The game must be gone before its data folder is deleted and seeded again, so that each
        // case starts from its own preferences and no two games overlap.
        game_.reset();
        std::filesystem::remove_all(DataDir());
        ASSERT_NO_FATAL_FAILURE(Seed([&](engine::Prefs& p) {
            p.SetInt("money", 500);
            p.SetString("Room1_Items", "[13,3]");
            p.SetString("Room1_Clickers", c.openList);
        }));
        ASSERT_NO_FATAL_FAILURE(Launch());
        ASSERT_TRUE(Click("DojoButton"));
        for (int n = 0; n < 16; ++n) {
            EXPECT_EQ(Shown("RoomClicker" + std::to_string(n)), n == 0 || n == 14 || n == 7) << n;
        }
        for (const char* bought : {"RoomClicker13", "RoomClicker3"}) {
            EXPECT_TRUE(Named(bought)->GetComponent<Game::RoomClicker>()->IsUsed()) << bought;
            // Expecting false means waiting out Click's full limit of 5 s, for each bought clicker
            // in each of the three cases.
            EXPECT_FALSE(Click(bought)) << bought << " is offered again";
        }
        EXPECT_EQ(Prefs().GetString("Room1_Items"), "[13,3]");
        EXPECT_EQ(Prefs().GetInt("money"), 500);
    }
}

// 10 coins do not reach clicker 0 at 30, so the press plays the advert. The open list goes from
// [0,13] to [13,1,2], the same change a coin purchase makes, while the balance stays and the trace
// records a price of 0.
TEST_F(StoreTest, AClickerTooDearForTheBalanceIsBoughtByAWatchedAdvert) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) { p.SetInt("money", 10); }));
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(Click("DojoButton"));
    EXPECT_FALSE(Shown("DojoArrow")) << "nothing is affordable";
    ASSERT_TRUE(Click("RoomClicker0"));  // 30 coins: the advert
    RunFor(1);
    EXPECT_EQ(Prefs().GetString("Room1_Items"), "[0]");
    EXPECT_EQ(Prefs().GetString("Room1_Clickers"), "[13,1,2]");
    EXPECT_EQ(Prefs().GetInt("money"), 10);
    EXPECT_TRUE(Shown("RoomClicker1"));
    const std::vector<Json> rooms = TraceLines(tracePath_, "room");
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]["price"], 0);
}

TEST_F(StoreTest, TheShoppingBotBuysTheCheapestAffordableItemAfterAWin) {
    // Levels 1 and 2 pay 30 and 50 coins: the lime trail (40) is the first thing within reach.
    ASSERT_NO_FATAL_FAILURE(Launch(app::AdsOption::Ready, 3, true));
    // 300 s is the limit for all three levels; the run normally ends as soon as the game reports
    // that it is done.
    ASSERT_TRUE(RunUntil([&] { return game_->Done(); }, 300)) << "the bot did not win three levels";
    std::vector<Json> buys;
    // Only the first purchase is pinned to a card and price. After level 1 the 30 coins are too
    // few; with level 2 the bot has 80 and takes the trail at 40.
    for (const Json& line : TraceLines(tracePath_, "store")) {
        if (line["action"] == "buy") buys.push_back(line);
    }
    ASSERT_FALSE(buys.empty());
    EXPECT_EQ(buys[0]["page"], "SwordTail");
    EXPECT_EQ(buys[0]["card"], 1);
    EXPECT_EQ(buys[0]["price"], 40);
    EXPECT_EQ(Prefs().GetString("TrailList"), "[0,1]");
    EXPECT_EQ(Prefs().GetInt("TrailIndex"), 1) << "what it buys it wears";
    EXPECT_FALSE(Ui()._shopPanel->ActiveSelf()) << "and it closes the store again";
}

// Item 0 belongs to the player whatever the stored list says: an empty list gives {0}, [2] gives
// {0,2}, and the unclosed [0,3 gives {0}. Skin 3 is in none of these results, so the stored index
// falls back to 0 each time.
TEST_F(StoreTest, AListWithoutItemZeroStillOwnsAndEquipsIt) {
    struct Case {
        const char* list;
        std::vector<int> owned;
    };
    const Case cases[] = {{"[]", {0}}, {"[2]", {0, 2}}, {"[0,3", {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const std::string list = c.list;
        ASSERT_NO_FATAL_FAILURE(Seed([&](engine::Prefs& p) {
            // The earlier case's game has saved its own values in this folder, and they would
            // otherwise carry over.
            p.DeleteAll();
            p.SetString("SkinList", list);
            p.SetInt("SkinIndex", 3);
        }));
        ASSERT_NO_FATAL_FAILURE(Launch());
        EXPECT_EQ(Model().UnlockedSkinsStoreIndexes(), c.owned);
        EXPECT_EQ(Prefs().GetInt("SkinIndex"), 0);
        EXPECT_EQ(Prefs().GetString("skin_name"), "default");
        EXPECT_EQ(Player().GetComponent<Game::CharacterSkinManager>()->Skins(), Skins::Default);
        EXPECT_TRUE(Ui()._skinStoreCard[0]->IsBought());
        // Ends this session before the next case writes to the same store.
        game_.reset();
    }
}

// Mixes broken values with sound ones. The skin list is cut off, the sword list names item 12, the
// clicker list is not JSON, and skin index 3 is well formed but no longer owned. The trails, the
// money and the level must come through unchanged.
TEST_F(StoreTest, DamagedStoredListsFallBackWithoutLosingTheRestOfTheProgress) {
    ASSERT_NO_FATAL_FAILURE(Seed([](engine::Prefs& p) {
        p.SetString("SkinList", "[0,3");
        p.SetString("SwordList", "[0,12]");
        p.SetString("TrailList", "[0,2]");
        p.SetString("Room1_Clickers", "oops");
        p.SetInt("SkinIndex", 3);
        p.SetInt("TrailIndex", 2);
        p.SetInt("money", 77);
        p.SetInt("levelIndex", 2);
    }));
    ASSERT_NO_FATAL_FAILURE(Launch());
    // The keys are searched with their quotation marks, so each has to appear quoted in a warning
    // and not merely as part of another word.
    for (const char* key : {"\"SkinList\"", "\"SwordList\"", "\"Room1_Clickers\"", "\"SkinIndex\""})
        EXPECT_TRUE(log_.Contains(engine::LogLevel::Warning, key)) << key;
    EXPECT_EQ(Model().UnlockedSkinsStoreIndexes(), std::vector<int>{0});
    EXPECT_EQ(Model().UnlockedSwordsStoreIndexes(), std::vector<int>{0});
    EXPECT_EQ(Model().UnlockedTrailsStoreIndexes(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Controller().RoomsManager()->UnlockedClickersIndexes(), (std::vector<int>{0, 13}));
    EXPECT_EQ(Prefs().GetInt("SkinIndex"), 0) << "skin 3 is not unlocked";
    EXPECT_EQ(Prefs().GetString("skin_name"), "default");
    EXPECT_EQ(Prefs().GetInt("TrailIndex"), 2);
    EXPECT_EQ(Player().GetComponent<Game::CharacterSkinManager>()->Skins(), Skins::Default);
    EXPECT_FALSE(Ui()._skinStoreCard[3]->IsBought());
    EXPECT_TRUE(Ui()._swordTrailStoreCard[2]->IsBought());
    EXPECT_EQ(Prefs().GetInt("money"), 77);
    EXPECT_EQ(Prefs().GetInt("levelIndex"), 2);
}

}  // namespace
