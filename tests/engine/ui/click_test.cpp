/*
 * Builds small interface worlds, feeds them pointer events, steps them frame by frame, and checks
 * which buttons were clicked, in what order and with which tint. MakeButton in the fixture
 * subscribes a handler that appends the button's name to the world's click list, so a test
 * compares that list with the names it expects. Events are fed before a step and take effect
 * during it. Later tests drive the same path through data-built objects, handlers that throw and a
 * scripted click. The last one leaves input aside and runs tweens on an image and a text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/assets/loader.h"
#include "engine/ui/ui_tweens.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using engine::Object;
using engine::PointerEvent;
using engine::UIButton;
using engine_test::UiWorld;
using Names = std::vector<std::string>;

constexpr auto kDown = engine::PointerEventKind::Down;
constexpr auto kMove = engine::PointerEventKind::Move;
constexpr auto kUp = engine::PointerEventKind::Up;

// Each case gets a world of its own, so clicks and press state can't leak from one to the next.
TEST(UiClickTest, ClickNeedsPressAndReleaseOverTheSameInteractableButton) {
    struct Case {
        std::string name;
        // The outer list is the frames, the inner one the events fed before that frame's step. A
        // tap within one frame is thus a single inner list holding both Down and Up.
        std::vector<std::vector<PointerEvent>> frames;
        Names clicks;
        bool interactable = true;
        bool active = true;
        bool enabled = true;
    };
    // Buttons are 100 by 100 by default, so A covers x 0 to 100 and B, placed at 200, covers x 200
    // to 300. The first two points are their centres and the third lies on neither.
    const glm::vec2 onA{50, 50}, onB{250, 50}, outside{500, 500};
    const std::vector<Case> cases = {
        {"press and release on A", {{{kDown, onA}}, {{kUp, {60, 60}}}}, {"A"}},
        {"quick tap within one frame", {{{kDown, onA}, {kUp, onA}}}, {"A"}},
        {"dragged off and back before release",
         {{{kDown, onA}}, {{kMove, outside}}, {{kMove, onA}, {kUp, onA}}},
         {"A"}},
        {"press on A, release on B", {{{kDown, onA}}, {{kUp, onB}}}, {}},
        {"press on B, release on A", {{{kDown, onB}}, {{kUp, onA}}}, {}},
        {"press on A, release outside", {{{kDown, onA}}, {{kUp, outside}}}, {}},
        {"press outside, release on A", {{{kDown, outside}}, {{kUp, onA}}}, {}},
        {"A not interactable", {{{kDown, onA}}, {{kUp, onA}}}, {}, false},
        {"A on an inactive object", {{{kDown, onA}}, {{kUp, onA}}}, {}, true, false},
        {"A's button component disabled", {{{kDown, onA}}, {{kUp, onA}}}, {}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld w;
        Object& canvas = w.MakeCanvas();
        UIButton& a = w.MakeButton("A", canvas, {0, 0});
        w.MakeButton("B", canvas, {200, 0});
        // The three switches act at different levels (the button's own flag, the whole object, the
        // component), and turning off one of them is enough to lose the click.
        a.SetInteractable(c.interactable);
        a.object().SetActive(c.active);
        a.SetEnabled(c.enabled);
        for (const auto& frame : c.frames) {
            // The whole frame's events are queued before the step. Stepping after each event would
            // turn the quick tap into a two-frame press.
            for (const PointerEvent& e : frame) w.input.FeedPointer(e);
            w.world.Step(UiWorld::kDt);
        }
        EXPECT_EQ(w.clicks, c.clicks);
        // Asked after the last frame, when nothing is held, so the answer depends on A's three
        // switches and not on the press. A loses the pointer as soon as one of them is off.
        EXPECT_EQ(w.ui.IsPointerOverInteractable(onA), c.interactable && c.active && c.enabled);
        EXPECT_FALSE(w.ui.IsPointerOverInteractable(outside));
    }
}

// Both the click handler and the component's Update write to one journal, so the order of its
// entries is the order of the calls within a frame.
TEST(UiClickTest, ClickIsDeliveredBeforeUpdateOfTheReleaseFrame) {
    struct Recorder : engine::Component {
        // Filled in after AddComponent returns, since the world makes the component. Update reads
        // both without a check, so they must be set before the first step.
        Names* journal = nullptr;
        engine::Input* input = nullptr;
        void Update() override {
            journal->push_back(input->ReleasedThisFrame() ? "Update(released)" : "Update");
        }
    };
    UiWorld w;
    Names journal;
    auto& recorder = w.world.CreateObject("Recorder").AddComponent<Recorder>();
    recorder.journal = &journal;
    recorder.input = &w.input;
    UIButton& button = w.MakeButton("A", w.MakeCanvas(), {0, 0});
    // Uses the journal's address as its key, while the fixture's click counter uses the UiWorld's.
    button.OnClick.SubscribeKey(&journal, [&] { journal.push_back("Click"); });

    w.input.FeedPointer({kDown, {10, 10}});
    w.world.Step(UiWorld::kDt);
    // The press frame holds no click yet. Clearing the journal afterwards leaves just the release
    // frame to compare.
    EXPECT_EQ(journal, Names{"Update"});
    journal.clear();
    w.input.FeedPointer({kUp, {10, 10}});
    w.world.Step(UiWorld::kDt);
    // The interface does not swallow the release: game code sees it in the same frame.
    EXPECT_EQ(journal, (Names{"Click", "Update(released)"}));
}

// The targets in a case overlap at (50, 50), so a single tap there shows which of them takes the
// press. An empty list means that something took or blocked it without a click.
TEST(UiClickTest, TopmostHitTargetTakesThePress) {
    struct Case {
        std::string name;
        std::function<void(UiWorld&)> build;
        Names clicks;
    };
    // Same as MakeButton's default size, so a panel, glow or icon at the same corner covers its
    // button completely.
    const glm::vec2 size{100, 100};
    const std::vector<Case> cases = {
        {"the later sibling is on top",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             w.MakeButton("A", c, {0, 0});
             w.MakeButton("B", c, {0, 0});
         },
         {"B"}},
        {"a child is over its parent",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             // The child fills its parent, yet one click is expected: the parent does not get a
             // second one for the same tap.
             w.MakeButton("Child", w.MakeButton("Parent", c, {0, 0}).object(), {0, 0});
         },
         {"Child"}},
        {"a higher canvas sorting order is on top of a later canvas",
         [&](UiWorld& w) {
             // The canvas with the higher order is made first, so creation order alone would give
             // the opposite result.
             w.MakeButton("High", w.MakeCanvas("HighCanvas", 1), {0, 0});
             w.MakeButton("Low", w.MakeCanvas("LowCanvas", 0), {0, 0});
         },
         {"High"}},
        {"with equal sorting orders the later canvas is on top",
         [&](UiWorld& w) {
             // Both canvases take the default order 0, which leaves creation order to decide.
             w.MakeButton("First", w.MakeCanvas("C1"), {0, 0});
             w.MakeButton("Second", w.MakeCanvas("C2"), {0, 0});
         },
         {"Second"}},
        {"a panel image over a button blocks it",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             w.MakeButton("A", c, {0, 0});
             // A plain image blocks presses without further setup. The panel is A's sibling, so no
             // button stands above it in the tree to receive the press.
             w.MakeElement("Panel", c, {0, 0}, size).AddComponent<engine::UIImage>();
         },
         {}},
        {"an image that is not a raycast target lets the press through",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             w.MakeButton("A", c, {0, 0});
             w.MakeElement("Glow", c, {0, 0}, size).AddComponent<engine::UIImage>().SetRaycastTarget(false);
         },
         {"A"}},
        {"an image inside a button passes the press to the button",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             Object& a = w.MakeButton("A", c, {0, 0}).object();
             // Here the image is a child of A, so the press it takes goes up to the button. That
             // parent link is the difference from the panel case.
             w.MakeElement("Icon", a, {0, 0}, size).AddComponent<engine::UIImage>();
         },
         {"A"}},
        {"an inactive button on top lets the press through",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             w.MakeButton("A", c, {0, 0});
             w.MakeButton("B", c, {0, 0}).object().SetActive(false);
         },
         {"A"}},
        {"a non-interactable button on top blocks the press",
         [&](UiWorld& w) {
             Object& c = w.MakeCanvas();
             w.MakeButton("A", c, {0, 0});
             // Unlike the inactive button above, this one is still hit. It uses up the press
             // without a click, so A underneath stays silent.
             w.MakeButton("B", c, {0, 0}).SetInteractable(false);
         },
         {}},
        {"a disabled canvas takes nothing",
         [&](UiWorld& w) {
             w.MakeButton("A", w.MakeCanvas("C1"), {0, 0});
             Object& c2 = w.MakeCanvas("C2");
             w.MakeButton("B", c2, {0, 0});
             // The Canvas component alone is disabled. The object and button B stay active, so it
             // is the canvas that takes B out of the hit test.
             c2.GetComponent<engine::Canvas>()->SetEnabled(false);
         },
         {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld w;
        c.build(w);
        w.PressAndRelease({50, 50}, {50, 50});
        EXPECT_EQ(w.clicks, c.clicks);
    }
}

// A click target whose methods can be called by name, from AddAction or from loaded data. One
// takes a number and keeps a sum, the other throws.
class Counter : public engine::Component {
public:
    // These names are what the "method" entry in data and the second value given to AddAction must
    // match.
    static void Describe(engine::FieldTable<Counter>& t) {
        t.Action("Add", &Counter::Add).Action("Explode", &Counter::Explode);
    }
    void Add(int n) { total += n; }
    void Explode() { throw std::runtime_error("boom"); }
    int total = 0;
};

TEST(UiClickTest, ThrowingClickHandlersAreLoggedAndTheFrameGoesOn) {
    engine::RegisterUiComponents();
    // Both tests that use this type name register it themselves, so neither needs the other to
    // have run first.
    engine::RegisterComponent<Counter>("UiTestCounter");
    UiWorld w;
    UIButton& button = w.MakeButton("Bomb", w.MakeCanvas(), {0, 0});
    auto& counter = w.world.CreateObject("Target").AddComponent<Counter>();
    button.AddAction({&counter, "Explode", nullptr});
    // Placed after the throwing action on purpose: the total reaches 3 only if the list goes on
    // past the exception.
    button.AddAction({&counter, "Add", std::make_shared<const engine::Json>(3)});
    button.OnClick.SubscribeKey(&counter, [] { throw std::runtime_error("handler failed"); });

    struct Updater : engine::Component {
        int updates = 0;
        void Update() override { ++updates; }
    };
    auto& updater = w.world.CreateObject("Updater").AddComponent<Updater>();
    Names errors;
    // Holds a reference to the error list, so the list is declared first and outlives the sink.
    // Made after the setup, it records just what is logged during the tap.
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    w.PressAndRelease({10, 10}, {10, 10});

    EXPECT_EQ(counter.total, 3);  // the action after the throwing one still ran
    // One update for the press frame and one for the release frame, so the exceptions did not cut
    // the second frame short.
    EXPECT_EQ(updater.updates, 2);
    // Stops the test here if an entry is missing, because the lines below index the list. The
    // order also shows that actions run before the OnClick subscribers.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("handler failed"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("Bomb"), std::string::npos) << errors[1];
}

TEST(UiClickTest, ButtonLoadedFromDataRunsItsActions) {
    engine::RegisterUiComponents();
    engine::RegisterComponent<Counter>("UiTestCounter");
    UiWorld w;
    // The references are by id: the button names its own image as the graphic to tint, and its
    // sibling "target" as the object to call with 5.
    const auto entry = engine::Json::parse(R"({
        "name": "Canvas",
        "components": [{"type": "Canvas", "scaleMode": 0, "sortingOrder": 2}],
        "children": [
            {"id": "target", "name": "Target", "components": [{"type": "UiTestCounter"}]},
            {"id": "play", "name": "Play", "components": [
                {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [10, 20], "sizeDelta": [100, 50]},
                {"type": "UIImage", "sprite": "ButtonBlue", "fillMethod": 1, "fillAmount": 0.5},
                {"type": "UIButton", "targetGraphic": {"ref": "play", "component": "UIImage"},
                 "pressedColor": [0.5, 0.5, 0.5, 1],
                 "onClick": [{"target": {"ref": "target", "component": "UiTestCounter"},
                              "method": "Add", "arg": 5}]}],
             "children": [{"name": "Label", "components": [
                 {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "UIText", "text": "Play", "alignment": 4, "outline": true}]}]}
        ]})");
    std::string error;
    Object* root = engine::BuildObject(w.world, entry, "canvas.json", nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    EXPECT_EQ(root->GetComponent<engine::Canvas>()->SortingOrder(), 2);
    Object* play = root->FindChild("Play");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetComponent<engine::UIImage>()->Fill(), engine::FillMethod::Horizontal);
    // Label is a child of Play and not of the root, so FindChild looks below the first level.
    EXPECT_EQ(root->FindChild("Label")->GetComponent<engine::UIText>()->Text(), "Play");
    // The label stretches over its parent, so its centre is the button's: 10 + 100 / 2 = 60 and 20
    // + 50 / 2 = 45.
    EXPECT_EQ(w.ui.FindElementCenter("Label"), glm::vec2(60, 45));

    // Inside the button, which spans x 10 to 110 and y 20 to 70.
    w.input.FeedPointer({kDown, {50, 40}});
    w.world.Step(UiWorld::kDt);
    EXPECT_EQ(play->GetComponent<engine::UIImage>()->Tint(), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    w.input.FeedPointer({kUp, {50, 40}});
    w.world.Step(UiWorld::kDt);
    EXPECT_EQ(root->FindChild("Target")->GetComponent<Counter>()->total, 5);
}

TEST(UiClickTest, InputScriptClicksAnElementFoundByName) {
    UiWorld w;
    Object& canvas = w.MakeCanvas();
    // Shares its name with the next button but is inactive, so the lookup has to pass over it.
    w.MakeButton("Play", canvas, {0, 0}).object().SetActive(false);
    w.MakeButton("Play", canvas, {300, 400}, {200, 100});

    // The corner plus half the size: 300 + 100 and 400 + 50. The scripted click below depends on
    // this lookup, hence the assertion.
    ASSERT_EQ(w.ui.FindElementCenter("Play"), glm::vec2(400, 450));
    EXPECT_EQ(w.ui.FindElementCenter("Missing"), std::nullopt);
    // Of two shown under one name, the one drawn on top (a panel's over the screen's).
    Object& panel = w.MakeCanvas("Panel", 1);
    w.MakeButton("Back", panel, {0, 0});
    // Made last, but on the canvas of order 0, so the panel's button wins: (50, 50) and not (350,
    // 50).
    w.MakeButton("Back", canvas, {300, 0});
    EXPECT_EQ(w.ui.FindElementCenter("Back"), glm::vec2(50, 50));

    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(engine::ParseInputScript(R"({"t": 0, "click": "Play"})", script, error)) << error;
    w.input.PlayScript(std::move(script));
    // A scripted click takes two frames: the press goes in with this step and the release with the
    // next.
    w.world.Step(UiWorld::kDt);
    EXPECT_TRUE(w.clicks.empty());  // pressed only
    w.world.Step(UiWorld::kDt);
    EXPECT_EQ(w.clicks, Names{"Play"});
}

TEST(UiClickTest, ColourTintFollowsTheButtonState) {
    UiWorld w;
    UIButton& button = w.MakeButton("A", w.MakeCanvas(), {0, 0});
    const glm::vec4 normal{1, 1, 1, 1}, pressed{0.5f, 0.5f, 0.5f, 1}, disabled{1, 1, 1, 0.25f};
    button.SetStateColors(normal, pressed, disabled);
    auto& image = *button.object().GetComponent<engine::UIImage>();
    // The image's own colour is multiplied by the state's tint, channel by channel. Red (1, 0, 0,
    // 1) times the pressed (0.5, 0.5, 0.5, 1) gives (0.5, 0, 0, 1).
    image.SetColor({1, 0, 0, 1});

    w.input.FeedPointer({kDown, {10, 10}});
    w.world.Step(UiWorld::kDt);
    EXPECT_TRUE(button.IsPressed());
    // The exact comparison also shows that the tint is complete after one step, with no gradual
    // change.
    EXPECT_EQ(image.DrawColor(), glm::vec4(0.5f, 0, 0, 1));
    w.input.FeedPointer({kUp, {10, 10}});
    w.world.Step(UiWorld::kDt);
    EXPECT_EQ(image.DrawColor(), glm::vec4(1, 0, 0, 1));
    button.SetInteractable(false);
    w.world.Step(UiWorld::kDt);
    // Disabling changes just the alpha here, 1 times 0.25, so red stays at full strength.
    EXPECT_EQ(image.DrawColor(), glm::vec4(1, 0, 0, 0.25f));
}

TEST(UiTweenTest, ImageAndTextTweensReachTheirEnds) {
    UiWorld w;
    Object& o = w.MakeElement("Bar", w.MakeCanvas(), {0, 0}, {100, 10});
    auto& image = o.AddComponent<engine::UIImage>();
    auto& text = o.AddComponent<engine::UIText>();
    auto& tweens = w.world.tweens();
    // The fade and the fill run on the same image at once, but change different values and so
    // don't disturb each other.
    engine::TweenFade(tweens, image, 0.0f, 0.5f);
    engine::TweenFill(tweens, image, 0.25f, 0.5f);
    engine::TweenColor(tweens, text, glm::vec4(0, 1, 0, 0.5f), 0.5f);
    // Forty frames have to cover the half second, so a frame must last at least 0.5 / 40 = 0.0125
    // seconds.
    for (int i = 0; i < 40; ++i) w.world.Step(UiWorld::kDt);
    EXPECT_FLOAT_EQ(image.Alpha(), 0);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.25f);
    EXPECT_EQ(text.Color(), glm::vec4(0, 1, 0, 0.5f));

    // A tween of a destroyed element ends quietly.
    engine::TweenColor(tweens, image, glm::vec4(1), 1.0f);
    // The references to the object and its components must not be used from here on. The remaining
    // steps touch just the world and its tweens.
    w.world.Destroy(o);
    for (int i = 0; i < 3; ++i) w.world.Step(UiWorld::kDt);
    // The tween was to last a whole second, so after three short frames a count of zero means it
    // was dropped, not finished.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
