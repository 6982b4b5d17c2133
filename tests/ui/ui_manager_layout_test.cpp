// The game's interface (Prefabs/LevelFlow) laid out on phones of every portrait shape, each with
// a notch and a home bar: on every screen the game shows, nothing leaves the safe area, no button
// overlaps another button or a text it is not part of, a panel opened over another covers it, and
// a raised store card keeps clear of the page arrows.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/time_manager.h"
#include "engine/ui/rect.h"
#include "store/rooms_manager.h"
#include "store/store.h"
#include "store/store_card.h"
#include "tests/gameplay/flow_test_support.h"

namespace Game::test {
namespace {

struct Shape {
    const char* name;
    int width, height;
    float bottomInset, topInset;  // pixels: a home bar and a notch
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.name;
}

/// Canvas units a raised store card keeps between itself and a page arrow: the narrowest gap
/// between two cards of a page.
constexpr float kArrowClearance = 10;

bool Intersect(const engine::PixelRect& a, const engine::PixelRect& b) {
    // Touching edges (and rounding) are no overlap.
    constexpr float kSlack = 0.5f;
    return a.x + a.width - kSlack > b.x && b.x + b.width - kSlack > a.x && a.y + a.height - kSlack > b.y &&
           b.y + b.height - kSlack > a.y;
}

bool Contains(const engine::PixelRect& outer, const engine::PixelRect& inner) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool IsAncestor(const engine::Object& a, const engine::Object& b) {
    for (const engine::Object* p = b.Parent(); p; p = p->Parent()) {
        if (p == &a) return true;
    }
    return false;
}

class InterfaceLayoutTest : public FlowTest, public testing::WithParamInterface<Shape> {
protected:
    void SetUp() override {
        Prefs().SetInt("money", 5000);  // every marker and arrow that money brings up shows
        Prefs().SetInt("settingButton", 1);
        Build();
        // The store model, as in the game scene: without it a tapped card is not raised.
        World().CreateObject("Store").AddComponent<Store>();
        screen = World().GetModule<engine::Screen>();
        screen->SetSize(GetParam().width, GetParam().height);
        screen->SetSafeAreaInsets(GetParam().bottomInset, GetParam().topInset);
        w.Step();
    }

    engine::PixelRect RectOf(const engine::Object& o) {
        return o.GetComponent<engine::UIRect>()->ScreenRect();
    }

    /// A carousel page waiting beside the screen is parked there on purpose.
    bool OffScreen(const engine::PixelRect& r) { return r.x >= screen->Width() || r.x + r.width <= 0; }

    /// Checks the screen as it is now, `front` being the layers in front (the elements a player
    /// sees and taps), in `what`.
    void CheckScreen(const std::string& what, const std::vector<std::string>& front) {
        SCOPED_TRACE(what);
        const engine::PixelRect safe = screen->SafeArea();
        std::vector<const engine::Object*> buttons, texts;
        const auto walk = [&](const auto& self, const engine::Object& o, bool inFront) -> void {
            if (!o.ActiveSelf()) return;
            // Dimmed backgrounds and the tap area reach past the safe area on purpose.
            if (o.Name() == "Dim" || o.Name() == "TapArea") return;
            const auto* rect = o.GetComponent<engine::UIRect>();
            const engine::PixelRect r = rect ? rect->ScreenRect() : engine::PixelRect{};
            if (rect && OffScreen(r)) return;
            if (rect) {
                EXPECT_GE(r.x, -0.5f) << o.Name() << " leaves the screen on the left";
                EXPECT_LE(r.x + r.width, screen->Width() + 0.5f)
                    << o.Name() << " leaves the screen on the right";
                EXPECT_GE(r.y, safe.y - 0.5f) << o.Name() << " runs into the home bar";
                EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f) << o.Name() << " runs into the notch";
            }
            if (inFront && rect) {
                const auto* button = o.GetComponent<engine::UIButton>();
                // A button covering the whole screen (the tap prompt) catches what no other takes.
                const bool catcher = r.width >= screen->Width() && r.height >= safe.height;
                if (button && button->Enabled() && !catcher) buttons.push_back(&o);
                const auto* text = o.GetComponent<engine::UIText>();
                if (text && !text->Text().empty()) texts.push_back(&o);
            }
            for (const engine::Object* child : o.Children()) self(self, *child, inFront);
        };
        for (const engine::Object* layer : Element("ScreenRect").Children()) {
            const bool inFront = std::find(front.begin(), front.end(), layer->Name()) != front.end();
            walk(walk, *layer, inFront);
        }
        ASSERT_FALSE(buttons.empty());
        const auto related = [](const engine::Object& a, const engine::Object& b) {
            return IsAncestor(a, b) || IsAncestor(b, a);
        };
        for (size_t i = 0; i < buttons.size(); ++i) {
            for (size_t j = i + 1; j < buttons.size(); ++j) {
                if (related(*buttons[i], *buttons[j])) continue;
                EXPECT_FALSE(Intersect(RectOf(*buttons[i]), RectOf(*buttons[j])))
                    << buttons[i]->Name() << " overlaps " << buttons[j]->Name();
            }
            for (const engine::Object* text : texts) {
                if (related(*buttons[i], *text)) continue;
                EXPECT_FALSE(Intersect(RectOf(*buttons[i]), RectOf(*text)))
                    << "the text of " << text->Parent()->Name() << "/" << text->Name() << " runs under "
                    << buttons[i]->Name();
            }
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) {
                // Texts of one group (a caption and its number) are laid out side by side.
                if (texts[i]->Parent() == texts[j]->Parent() || related(*texts[i], *texts[j])) continue;
                EXPECT_FALSE(Intersect(RectOf(*texts[i]), RectOf(*texts[j])))
                    << texts[i]->Name() << " overlaps " << texts[j]->Name();
            }
        }
    }

    /// The box of the panel `top` (with its title ribbon) hides the box of `under`.
    void ExpectCovers(const std::string& top, const std::string& under) {
        const auto extent = [this](const std::string& panel) {
            engine::PixelRect box = RectOf(*Element(panel).FindChild("Box"));
            const engine::PixelRect ribbon = RectOf(*Element(panel).FindChild("TitleRibbon"));
            const float top = std::max(box.y + box.height, ribbon.y + ribbon.height);
            box.height = top - box.y;
            return box;
        };
        EXPECT_TRUE(Contains(extent(top), extent(under))) << top << " leaves " << under << " showing";
    }

    /// The raised card of the page shown is card `number` and keeps kArrowClearance from the
    /// page arrows (and from the "more soon" button in the right arrow's place on the last page).
    void ExpectRaisedCardClearOfArrows(const std::string& what, int number) {
        SCOPED_TRACE(what);
        const StoreCard* raised = nullptr;
        for (const StoreCard* card : World().FindComponents<StoreCard>()) {
            if (card->IsUp() && !OffScreen(RectOf(card->object()))) raised = card;
        }
        ASSERT_NE(raised, nullptr) << "no card of the page is raised";
        const std::string& name = raised->object().Name();
        const std::string suffix = "Card" + std::to_string(number);
        ASSERT_TRUE(name.size() >= suffix.size() &&
                    name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            << name << " is raised";
        const float clearance = kArrowClearance * ui->object().GetComponent<engine::Canvas>()->ScaleFactor();
        engine::PixelRect around = RectOf(*raised->object().Children().front());
        around = {around.x - clearance, around.y - clearance, around.width + 2 * clearance,
                  around.height + 2 * clearance};
        for (const char* arrow : {"StoreLeft", "StoreRight", "MoreSoon"}) {
            const engine::Object& o = Element(arrow);
            if (!o.ActiveInHierarchy() || OffScreen(RectOf(o))) continue;
            EXPECT_FALSE(Intersect(around, RectOf(o)))
                << name << " comes within " << kArrowClearance << " units of " << arrow;
        }
    }

    engine::Screen* screen = nullptr;
};

TEST_P(InterfaceLayoutTest, EveryScreenFitsTheSafeAreaWithoutOverlaps) {
    CheckScreen("the start screen", {"HUD", "TapToContinue"});

    Tap();
    ASSERT_TRUE(Visible("PauseButton"));
    CheckScreen("a run", {"HUD"});

    game->SetEnemyCountOnLevel(3);
    MovePlayerTo(kFinishX);
    StepSeconds(2.2f);
    ASSERT_TRUE(Visible("NextButton"));
    ASSERT_TRUE(Visible("X2Button"));
    CheckScreen("the win panel", {"WinPanel"});

    game->NextLevel();
    w.Step(2);
    Tap();
    game->GameOver(false);
    StepSeconds(2.2f);
    ASSERT_TRUE(Visible("RestartButton"));
    CheckScreen("the lose panel", {"LosePanel"});
    game->ResetLevel();
    w.Step(2);

    ui->EndGamePanel(true);
    w.Step();
    CheckScreen("the end-of-game panel", {"EndGamePanel"});
    ui->EndGamePanel(false);

    ui->SettingPanel(true);
    w.Step();
    CheckScreen("the settings", {"SettingPanel"});
    ui->AudioSettingPanel(true);
    w.Step();
    CheckScreen("the sound switches over the settings", {"AudioSettingPanel"});
    ExpectCovers("AudioSettingPanel", "SettingPanel");
    ui->AudioSettingPanel(false);
    ui->SettingPanel(false);

    AppCore::TimeManager::Instance()->SetIsPaused(true);
    w.Step();
    CheckScreen("the pause panel", {"PausePanel"});
    ui->AudioSettingPanel(true);
    w.Step();
    ExpectCovers("AudioSettingPanel", "PausePanel");
    ui->AudioSettingPanel(false);
    AppCore::TimeManager::Instance()->SetIsPaused(false);
    w.Step();
}

TEST_P(InterfaceLayoutTest, TheStoreShowsEveryPageWithItsArrowsClearOfTheCards) {
    ui->Shop(true);
    StepSeconds(0.4f);
    CheckScreen("the characters", {"StorePanel"});
    // Every card of the outer columns raised in turn: those of the lower row rise beside the arrows.
    const struct {
        const char* title;
        std::vector<int> outerCards;
    } pages[] = {{"CHARACTERS", {0, 4, 5, 9}}, {"WEAPONS", {0, 3, 4, 7}}, {"COLORS", {0, 3, 4, 7}}};
    for (size_t p = 0; p < std::size(pages); ++p) {
        if (p > 0) {
            ui->ChangeShopPage(true);
            StepSeconds(0.6f);
        }
        ASSERT_EQ(Text("StorePageName"), pages[p].title);
        for (int card : pages[p].outerCards) {
            ui->SelectedCard(card);
            StepSeconds(0.4f);
            const std::string what =
                std::string(pages[p].title) + " with card " + std::to_string(card) + " raised";
            CheckScreen(what, {"StorePanel"});
            ExpectRaisedCardClearOfArrows(what, card);
        }
    }
}

TEST_P(InterfaceLayoutTest, TheDojoFitsWithEveryClickerOpen) {
    ui->ActiveBasePanel(true);
    // All at once, which no purchase order shows: no two stand on each other anywhere.
    for (RoomClicker* clicker : World().FindComponents<RoomClicker>()) clicker->object().SetActive(true);
    w.Step();
    CheckScreen("the dojo", {"BasePanel"});
}

INSTANTIATE_TEST_SUITE_P(Phones, InterfaceLayoutTest,
                         testing::Values(Shape{"Ratio9x16", 540, 960, 0, 0},
                                         Shape{"Ratio9x16WithInsets", 720, 1280, 40, 60},
                                         Shape{"Ratio9x19_5WithNotch", 1080, 2340, 63, 132},
                                         Shape{"Ratio9x20WithNotch", 1080, 2400, 48, 110},
                                         Shape{"Ratio9x21WithNotch", 540, 1260, 30, 66}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Game::test
