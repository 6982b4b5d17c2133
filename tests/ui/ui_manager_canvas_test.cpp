// The game's canvas as set up in Prefabs/LevelFlow: the pause panel and the safe area.

#include <gtest/gtest.h>

#include <string>

#include "core/time_manager.h"
#include "engine/ui/rect.h"
#include "tests/gameplay/flow_test_support.h"

namespace Game::test {
namespace {

// Adds nothing to FlowTest except a suite name of its own for the canvas tests.
class CanvasTest : public FlowTest {};

TEST_F(CanvasTest, ThePausePanelShowsWhilePausedAndItsButtonResumes) {
    Open();
    AppCore::ITimeManager* time = AppCore::TimeManager::Instance();
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(Visible("PausePanel"));

    time->SetIsPaused(true);
    // The panel follows the pause state on the next step, not inside SetIsPaused.
    w.Step();
    ASSERT_TRUE(Visible("PausePanel"));
    auto* interface = World().GetModule<engine::UiSystem>();
    const glm::vec2 resume = Element("ResumeButton").GetComponent<engine::UIRect>()->ScreenRect().Center();
    // The click below goes to a point on the screen, so the resume button must be what a press
    // there reaches.
    ASSERT_EQ(interface->ButtonAt(resume), Element("ResumeButton").GetComponent<engine::UIButton>())
        << "the panel is on top of the interface";

    input->Click(resume);
    w.Step(2);
    EXPECT_FALSE(time->IsPaused());
    EXPECT_FALSE(Visible("PausePanel"));
    // The prompt is still up, so the click was spent on the button and not also taken as a tap to
    // continue.
    EXPECT_TRUE(Visible("TapToContinue"));
}

TEST_F(CanvasTest, EverythingButTheBackgroundsStaysInsideTheSafeArea) {
    Build();
    auto* screen = World().GetModule<engine::Screen>();
    screen->SetSafeAreaInsets(60, 90);
    w.Step();
    const engine::PixelRect safe = screen->SafeArea();
    int checked = 0;
    // Walks the tree recursively; the lambda receives itself as self because it cannot refer to
    // its own name. Returning at a Dim or TapArea skips everything below it too.
    const auto check = [&](const auto& self, const engine::Object& o) -> void {
        // Dimmed backgrounds and the tap area reach past the safe area on purpose.
        if (o.Name() == "Dim" || o.Name() == "TapArea") return;
        if (const auto* rect = o.GetComponent<engine::UIRect>()) {
            const engine::PixelRect r = rect->ScreenRect();
            // Only the bottom and top edges are compared, with 0.01 pixel allowed for rounding.
            EXPECT_GE(r.y, safe.y - 0.01f) << o.Name();
            EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.01f) << o.Name();
            ++checked;
        }
        for (const engine::Object* child : o.Children()) self(self, *child);
    };
    check(check, Element("ScreenRect"));
    EXPECT_GT(checked, 100) << "the panels were walked, hidden ones too";
}

}  // namespace
}  // namespace Game::test
