/*
 * Tests actions wired up in prefab JSON, from loading to the click. Each test writes a panel with
 * a Clicker and a child holding a Probe, then loads it; the tests that click do so on an
 * instantiated copy. Bad wiring has to fail at load time, while a null target or a throwing action
 * shows up only in the log when the call is made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "asset_fixture.h"
#include "engine/assets/instantiate.h"

namespace engine_test {
namespace {

using ::testing::HasSubstr;

using ActionTest = AssetTest;

/// A panel whose button calls the probe on its child with the given actions.
std::string Panel(const std::string& actions) {
    // The actions text is pasted into a JSON array, so several are passed as one comma-separated
    // string. The Marker sits before the Probe on purpose, so a target without a component name
    // has to skip it.
    return R"({"name": "Panel", "components": [{"type": "Clicker", "_onClick": [)" + actions + R"(]}],
      "children": [{"id": "p", "name": "Target", "components": [{"type": "Marker"}, {"type": "Probe"}]}]})";
}

TEST_F(ActionTest, ActionsAreWiredByNameWithEachArgumentKind) {
    Write("Prefabs/Panel.json", Panel(R"(
      {"target": {"ref": "p", "component": "Probe"}, "method": "Ping"},
      {"target": {"ref": "p", "component": "Probe"}, "method": "Add", "arg": 3},
      {"target": {"ref": "p", "component": "Probe"}, "method": "Toggle", "arg": true},
      {"target": {"ref": "p"}, "method": "Say", "arg": "hi"},
      {"target": null, "method": "Ping"})"));
    engine::Object* tpl = engine::Resources::Load("Prefabs/Panel");
    ASSERT_NE(tpl, nullptr);

    // The copy's button calls the copy's probe, not the template's. Without a component named,
    // the target is the first component with the method (the probe, not the marker before it).
    engine::Object* copy = engine::Instantiate(*tpl);
    ASSERT_NE(copy, nullptr);
    copy->GetComponent<Clicker>()->Click();

    auto* probe = copy->FindChild("Target")->GetComponent<Probe>();
    // Two entries call Ping, but the one with a null target does nothing, so the count stays at 1.
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->sum, 3);
    EXPECT_TRUE(probe->toggled);
    EXPECT_EQ(probe->said, "hi");
    EXPECT_EQ(tpl->FindChild("Target")->GetComponent<Probe>()->pings, 0);
    EXPECT_EQ(Count(engine::LogLevel::Error), 0);
    // A null target is accepted at load and only warned about when the call is made, unlike an
    // unknown id, which fails the load.
    EXPECT_TRUE(LogHas(engine::LogLevel::Warning, "target is gone")) << "the call without a target";
}

TEST_F(ActionTest, BadWiringIsALoadErrorNamingTheMethod) {
    const struct {
        const char* action;
        std::vector<const char*> mentions;
    } cases[] = {
        {R"({"target": {"ref": "p", "component": "Probe"}, "method": "Fly"})",
         {"unknown action \"Fly\"", "\"Probe\""}},
        {R"({"target": {"ref": "p", "component": "Probe"}, "method": "Add", "arg": "three"})",
         {"\"Add\"", "an integer argument"}},
        {R"({"target": {"ref": "p", "component": "Probe"}, "method": "Ping", "arg": 1})",
         {"\"Ping\"", "no argument"}},
        {R"({"target": {"ref": "p", "component": "Probe"}})", {"\"method\""}},
        {R"({"target": {"ref": "q", "component": "Probe"}, "method": "Ping"})",
         {"\"Ping\"", "no object with id \"q\""}},
        {R"({"target": {"ref": "p"}, "method": "Fly"})",
         {"\"Fly\"", "no component of 'Target' has this action"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The same path is rewritten for each case, so the loop depends on a failed load leaving
        // nothing behind that would answer the next one.
        Write("Prefabs/Panel.json", Panel(c.action));
        std::string error;
        EXPECT_EQ(engine::Resources::Load("Prefabs/Panel", &error), nullptr);
        // The part shared by all cases leads from the file through the object and component to the
        // field; the fragments checked afterwards are specific to each case.
        EXPECT_THAT(
            error,
            HasSubstr("Prefabs/Panel.json: object \"Panel\": component \"Clicker\": field \"_onClick\""));
        for (const char* part : c.mentions) EXPECT_THAT(error, HasSubstr(part));
    }
}

TEST_F(ActionTest, AThrowingActionIsLoggedWithItsObjectAndTheFrameGoesOn) {
    Write("Prefabs/Panel.json", Panel(R"({"target": {"ref": "p", "component": "Probe"}, "method": "Boom"},
                                         {"target": {"ref": "p", "component": "Probe"}, "method": "Ping"})"));
    engine::Object* copy = engine::Instantiate(*engine::Resources::Load("Prefabs/Panel"));
    ASSERT_NE(copy, nullptr);
    // Click has no try block of its own, so the exception must be caught inside Invoke; otherwise
    // it would leave the loop and the Ping after it would never run.
    EXPECT_NO_THROW(copy->GetComponent<Clicker>()->Click());
    // The log names the object that the action was called on, not the panel that holds the button.
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "'Target'"));
    EXPECT_TRUE(LogHas(engine::LogLevel::Error, "boom went the probe"));
    EXPECT_EQ(copy->FindChild("Target")->GetComponent<Probe>()->pings, 1) << "the next action still runs";
    EXPECT_NO_THROW(world.Step(kFrame));
}

}  // namespace
}  // namespace engine_test
