/*
 * Checks how a controller is built from JSON plus a clip source, a callback that turns a clip path
 * into a loaded clip or an error. The first test loads the shared sample and looks at the
 * resulting states, transitions and clips. The parameterised test passes in faulty controllers and
 * expects no result, with an error that starts with the controller's path and names the entry at
 * fault, including errors passed up from a clip.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/controller.h"
#include "tests/engine/animation/sample_assets.h"

namespace {

using animation_test::SampleClips;
using animation_test::SampleController;

TEST(ControllerLoad, ReadsParametersStatesAndTransitions) {
    const auto c = SampleController();
    ASSERT_TRUE(c);
    // SampleClips builds a new clip on each call, so the two clips expected below for five states
    // cannot rest on the source handing out shared pointers.
    EXPECT_EQ(c->states.size(), 5u);
    EXPECT_EQ(c->states[c->defaultState].name, "Idle");
    EXPECT_EQ(c->states[c->FindState("Run")].speed, 2);
    // The state overrides the clip's loop flag; otherwise the clip decides.
    EXPECT_FALSE(c->states[c->FindState("Dead")].loop);
    EXPECT_TRUE(c->states[c->FindState("Hold")].loop);
    // Transitions from "*" are kept apart from those of the states: the sample has two, to Hold
    // and to Dead. Idle's own list then holds just the ones to Attack and to Run.
    EXPECT_EQ(c->anyStateTransitions.size(), 2u);
    EXPECT_EQ(c->states[c->FindState("Idle")].transitions.size(), 2u);
    // Clips shared between states are listed once.
    ASSERT_EQ(c->Clips().size(), 2u);
    // Lookup goes by the name inside the clip, not by the path it was loaded from, so
    // "Anim/Attack" finds nothing.
    EXPECT_FLOAT_EQ(c->FindClip("Attack")->length, 0.5f);
    EXPECT_EQ(c->FindClip("Anim/Attack"), nullptr);
}

struct BadController {
    const char* what;
    const char* json;
    const char* error;  // expected after "Anim/Bad: "
};

class MalformedController : public ::testing::TestWithParam<BadController> {};

TEST_P(MalformedController, NamesFileAndEntry) {
    const BadController& c = GetParam();
    // One clip file here is itself broken, to show errors from clips name both files.
    engine::ClipSource clips = [](const std::string& path, std::string& error) {
        if (path == "Anim/Broken") {
            // A lambda without a stated return type needs the same type from both returns, hence
            // the explicit conversion to a pointer to const. This clip has no length, so its own
            // error reads "Anim/Broken: length: missing", which the controller's error must carry
            // after its own prefix.
            return std::shared_ptr<const engine::AnimationClip>(
                engine::LoadAnimationClip(nlohmann::json::parse(R"({"name": "B"})"), path, error));
        }
        // Other paths go to the sample source, so "Anim/Idle" loads and "Anim/None" yields "no
        // such file".
        return SampleClips()(path, error);
    };
    std::string error;
    // The clip source is passed in, so these cases touch no files and "Anim/Bad" serves only as
    // the label in errors.
    EXPECT_FALSE(engine::LoadAnimatorController(nlohmann::json::parse(c.json), "Anim/Bad", clips, error))
        << c.what;
    EXPECT_EQ(error.rfind("Anim/Bad: ", 0), 0u) << c.what << ": " << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
}

// Has to be a macro and not a constant: the compiler joins only adjacent string literals, and this
// one is spliced between raw strings in the table below.
#define IDLE_STATE R"({"name": "Idle", "clip": "Anim/Idle"})"

// Most cases include the valid Idle state, so that loading gets past the states to the intended
// defect. A duplicate is reported at its second occurrence, states[1]. The accepted operators
// depend on the parameter's type: a bool takes no "op", a float takes only > or <, and an int must
// be compared with a whole number, so 0.5 is refused. The self-flag case has an exit time so that
// the missing-condition error does not get in first.
INSTANTIATE_TEST_SUITE_P(
    Errors, MalformedController,
    ::testing::Values(
        BadController{"not an object", R"("Idle")", "expected an object"},
        BadController{"no states", R"({"states": []})", "states: a controller needs at least one state"},
        BadController{"misspelt member", R"({"states": [)" IDLE_STATE R"(], "transition": []})",
                      "transition: unknown member"},
        BadController{"missing clip file", R"({"states": [{"name": "Idle", "clip": "Anim/None"}]})",
                      "states[0].clip: cannot load clip 'Anim/None': no such file"},
        BadController{"broken clip file", R"({"states": [{"name": "Idle", "clip": "Anim/Broken"}]})",
                      "states[0].clip: cannot load clip 'Anim/Broken': Anim/Broken: length: missing"},
        BadController{"duplicate state", R"({"states": [)" IDLE_STATE "," IDLE_STATE "]}",
                      "states[1].name: duplicate state 'Idle'"},
        BadController{"bad parameter type",
                      R"({"parameters": [{"name": "P", "type": "vector"}], "states": [)" IDLE_STATE "]}",
                      "parameters[0].type: unknown parameter type 'vector'"},
        BadController{"unknown default state", R"({"states": [)" IDLE_STATE R"(], "defaultState": "Run"})",
                      "defaultState: unknown state 'Run'"},
        BadController{"unknown target state", R"({"states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "Idle", "to": "Jump", "exitTime": 1}]})",
                      "transitions[0].to: unknown state 'Jump'"},
        BadController{"unknown parameter", R"({"parameters": [{"name": "Attack", "type": "trigger"}],
                      "states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "*", "to": "Idle", "conditions": [{"param": "Atack"}]}]})",
                      "transitions[0].conditions[0].param: unknown parameter 'Atack'"},
        BadController{"bool with an operator", R"({"parameters": [{"name": "B", "type": "bool"}],
                      "states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "*", "to": "Idle",
                                       "conditions": [{"param": "B", "op": "==", "value": true}]}]})",
                      "transitions[0].conditions[0].op: a bool condition takes only"},
        BadController{"float equality", R"({"parameters": [{"name": "F", "type": "float"}],
                      "states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "*", "to": "Idle",
                                       "conditions": [{"param": "F", "op": "==", "value": 1}]}]})",
                      "transitions[0].conditions[0].op: expected > or <"},
        BadController{"int compared with a fraction", R"({"parameters": [{"name": "I", "type": "int"}],
                      "states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "*", "to": "Idle",
                                       "conditions": [{"param": "I", "op": ">", "value": 0.5}]}]})",
                      "transitions[0].conditions[0].value: expected an integer"},
        BadController{"transition that always fires", R"({"states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "Idle", "to": "Idle"}]})",
                      "transitions[0]: a transition needs conditions or an exit time"},
        BadController{"self flag on a state transition", R"({"states": [)" IDLE_STATE R"(],
                      "transitions": [{"from": "Idle", "to": "Idle", "exitTime": 1,
                                       "canTransitionToSelf": true}]})",
                      "transitions[0].canTransitionToSelf: only for transitions from \"*\""}));

#undef IDLE_STATE

}  // namespace
