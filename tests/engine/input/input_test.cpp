/*
 * Pointer input is driven through a World in fixed steps: events are fed or scripted, a Step
 * applies them, and the flags are read until the next Step replaces them. The later tests parse
 * scripts with one JSON object per line, checking both the error texts and the parsed events. The
 * last one joins the two halves by playing a parsed script and following the flags frame by frame.
 */
#include "engine/input/input.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::PointerEvent;
using engine::PointerEventKind;

constexpr PointerEventKind kDown = PointerEventKind::Down;
constexpr PointerEventKind kMove = PointerEventKind::Move;
constexpr PointerEventKind kUp = PointerEventKind::Up;

// Expected state after one step. The pressed and released flags are edges that last one frame,
// while held is the state once that frame's events are applied, so all three can be true together.
struct Flags {
    bool pressed, held, released;
    glm::vec2 position;
};

// The frame number only labels failures, since many checks run through this one function.
void ExpectFlags(const Input& in, const Flags& f, int frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    EXPECT_EQ(in.PressedThisFrame(), f.pressed);
    EXPECT_EQ(in.Held(), f.held);
    EXPECT_EQ(in.ReleasedThisFrame(), f.released);
    EXPECT_EQ(in.Position(), f.position);
}

class InputTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;
    engine::World world;
    // The world holds the module and this is a reference to it, so it must be declared after
    // world.
    Input& input = world.AddModule<Input>();
};

TEST_F(InputTest, FlagsFollowPressHoldAndRelease) {
    struct Frame {
        std::vector<PointerEvent> fed;
        Flags expect;
    };
    // The rows run in order on one Input, so each expectation depends on the rows before it. An
    // empty row checks that edges fade while the position and the held state carry over.
    const std::vector<Frame> frames = {
        {{{kMove, {5, 5}}}, {false, false, false, {5, 5}}},  // hovering moves the position
        {{{kDown, {10, 20}}}, {true, true, false, {10, 20}}},
        {{}, {false, true, false, {10, 20}}},
        {{{kMove, {30, 40}}}, {false, true, false, {30, 40}}},
        {{{kUp, {31, 41}}}, {false, false, true, {31, 41}}},
        {{}, {false, false, false, {31, 41}}},
        // Released and pressed again within one frame: both edges show, and it stays held.
        {{{kDown, {1, 1}}}, {true, true, false, {1, 1}}},
        {{{kUp, {1, 1}}, {kDown, {2, 2}}}, {true, true, true, {2, 2}}},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        // Everything in a row is fed before the single Step, which makes it one frame however many
        // events it has.
        for (const auto& e : frames[i].fed) input.FeedPointer(e);
        world.Step(kDt);
        ExpectFlags(input, frames[i].expect, static_cast<int>(i));
    }
}

TEST_F(InputTest, SameFrameTapShowsBothEdgesButNotHeld) {
    input.FeedPointer({kDown, {50, 60}});
    input.FeedPointer({kUp, {50, 60}});
    world.Step(kDt);
    // The press and the release are both reported although the pointer ends the frame up; code
    // that looked at held alone would miss the tap.
    ExpectFlags(input, {true, false, true, {50, 60}}, 0);
    ASSERT_EQ(input.EventsThisFrame().size(), 2u);
    EXPECT_EQ(input.EventsThisFrame()[0].kind, kDown);
    EXPECT_EQ(input.EventsThisFrame()[1].kind, kUp);
    world.Step(kDt);
    ExpectFlags(input, {false, false, false, {50, 60}}, 1);
    // The event list covers one frame only and is emptied by a step without input.
    EXPECT_TRUE(input.EventsThisFrame().empty());
}

TEST_F(InputTest, StateIsVisibleToUpdateOfTheSameFrame) {
    // Records what a component sees from inside Update, which shows that input is applied before
    // components update in the same Step.
    struct Reader : engine::Component {
        Input* input = nullptr;
        std::vector<bool> pressed;
        void Update() override { pressed.push_back(input->PressedThisFrame()); }
    };
    auto& reader = world.CreateObject("Reader").AddComponent<Reader>();
    // Must be set before the first Step, because Update dereferences it.
    reader.input = &input;
    world.Step(kDt);
    input.FeedPointer({kDown, {1, 1}});
    world.Step(kDt);
    world.Step(kDt);
    // One entry per step: before the press, the frame of the press, and the frame after it, when
    // the edge is gone.
    EXPECT_EQ(reader.pressed, (std::vector<bool>{false, true, false}));
}

TEST_F(InputTest, MultiTouchSwitchDecidesWhetherOtherFingersAreReported) {
    // Both passes use the same Input, so each one lifts both fingers before it ends; a finger left
    // down would spoil the next pass.
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
        input.SetMultiTouchEnabled(multi);
        // The third value identifies the finger. Finger 0 lands first and stays the primary
        // pointer in both modes.
        input.FeedPointer({kDown, {10, 10}, 0});
        input.FeedPointer({kDown, {90, 90}, 1});
        input.FeedPointer({kMove, {95, 95}, 1});
        world.Step(kDt);
        // The second finger never moves the primary pointer.
        ExpectFlags(input, {true, true, false, {10, 10}}, 0);
        EXPECT_EQ(input.Touches().size(), multi ? 2u : 1u);
        if (multi) {
            EXPECT_EQ(input.Touches()[1].position, glm::vec2(95, 95));
        }

        // Lifting the second finger is not a release of the primary pointer.
        input.FeedPointer({kUp, {95, 95}, 1});
        world.Step(kDt);
        ExpectFlags(input, {false, true, false, {10, 10}}, 1);
        // One touch is left in either mode: with multi-touch off the second finger was not listed
        // to begin with.
        EXPECT_EQ(input.Touches().size(), 1u);
        input.FeedPointer({kUp, {10, 10}, 0});
        world.Step(kDt);
        EXPECT_TRUE(input.ReleasedThisFrame());
        EXPECT_TRUE(input.Touches().empty());
    }
    EXPECT_TRUE(input.MultiTouchEnabled());
}

TEST_F(InputTest, BotClickPressesThenReleasesOnTheNextFrame) {
    // One call covers two frames: the press shows after the first step and the release after the
    // second, so a caller has to keep stepping to complete the click.
    input.Click({7, 8});
    world.Step(kDt);
    ExpectFlags(input, {true, true, false, {7, 8}}, 0);
    world.Step(kDt);
    ExpectFlags(input, {false, false, true, {7, 8}}, 1);
}

TEST(InputScriptTest, BadLinesAreReportedWithTheirLineNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string ok = "{\"t\": 0, \"down\": [1, 2]}\n";
    const std::vector<Case> cases = {
        {ok + "{\"t\": 1, \"down\": [1, 2]", "line 2: not valid JSON"},
        {ok + "\n[1, 2]", "line 3: expected an object"},
        {ok + "{\"down\": [1, 2]}", "line 2: \"t\" (seconds) is missing or not a number"},
        {ok + "{\"t\": \"soon\", \"up\": true}", "line 2: \"t\" (seconds) is missing"},
        {"{\"t\": -1, \"up\": true}", "line 1: \"t\" must not be negative"},
        {ok + "{\"t\": 1, \"move\": [1]}", "line 2: \"move\" expects [x, y] in pixels"},
        {ok + "{\"t\": 1, \"down\": [\"a\", 2]}", "line 2: \"down\" expects [x, y] in pixels"},
        {ok + "{\"t\": 1, \"up\": false}", "line 2: \"up\" expects true"},
        {ok + "{\"t\": 1, \"click\": \"\"}", "line 2: \"click\" expects the name"},
        {ok + "{\"t\": 1, \"tap\": [1, 2]}", "line 2: unknown key \"tap\""},
        {ok + "{\"t\": 1}", "line 2: expected exactly one of down, move, up or click"},
        {ok + "{\"t\": 1, \"up\": true, \"move\": [1, 2]}", "line 2: expected exactly one"},
        {"{\"t\": 2, \"up\": true}\n{\"t\": 1, \"up\": true}",
         "line 2: time 1 is before the previous event's 2"},
        // Numbers beyond a double, or a point beyond a float, would abort or place the pointer
        // at infinity.
        {ok + "{\"t\": 1e400, \"up\": true}", "line 2: a number is out of range"},
        {ok + "{\"t\": 1, \"down\": [1e300, 2]}", "line 2: \"down\" expects [x, y] in pixels"},
        {ok + "{\"t\": 1, \"down\": " + std::string(1000, '[') + "}", "line 2: nested deeper than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::InputScript script;
        std::string error;
        EXPECT_FALSE(engine::ParseInputScript(c.text, script, error));
        // Searching backwards from position 0 can match only at the start, so this is a "starts
        // with" test. The table can therefore hold just the beginning of a longer message.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(InputScriptTest, AFileThatIsNoRegularFileIsRefused) {
    const test_support::ScratchDir scratch;
    engine::InputScript script;
    std::string error;
    EXPECT_FALSE(engine::LoadInputScript(scratch.Path().string(), script, error));
    EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(InputScriptTest, ParsesEveryKind) {
    engine::InputScript script;
    std::string error;
    // The text mixes a CRLF ending, an empty line, a line of blanks and a last line without a
    // newline, and still gives exactly four events. Two events share the time 0.5, so equal times
    // are accepted and keep their order in the file.
    ASSERT_TRUE(
        engine::ParseInputScript("{\"t\": 0, \"down\": [1, 2]}\r\n\n  \n{\"t\": 0.5, \"move\": [3, 4]}\n"
                                 "{\"t\": 0.5, \"up\": true}\n{\"t\": 2, \"click\": \"Play\"}",
                                 script, error))
        << error;
    using K = engine::ScriptEvent::Kind;
    ASSERT_EQ(script.events.size(), 4u);
    EXPECT_EQ(script.events[0].kind, K::Down);
    EXPECT_EQ(script.events[0].position, glm::vec2(1, 2));
    EXPECT_EQ(script.events[1].kind, K::Move);
    EXPECT_DOUBLE_EQ(script.events[1].time, 0.5);
    EXPECT_EQ(script.events[2].kind, K::Up);
    EXPECT_EQ(script.events[3].kind, K::Click);
    EXPECT_EQ(script.events[3].element, "Play");

    std::string fileError;
    EXPECT_FALSE(engine::LoadInputScript("/nonexistent/script.jsonl", script, fileError));
    // The path has to appear in the message, so that a user can tell which script failed to load.
    EXPECT_NE(fileError.find("/nonexistent/script.jsonl"), std::string::npos);
}

TEST_F(InputTest, ScriptEventsApplyAtTheFrameTheirTimeFallsOn) {
    // Three frames pass before the script starts: its times count from its own first frame.
    for (int i = 0; i < 3; ++i) world.Step(kDt);

    engine::InputScript script;
    std::string error;
    // An event applies in the first frame that starts at or after its time. With 0.05 s frames,
    // 0.1 falls on frame 2, 0.12 waits for frame 3 at 0.15 s, and 0.2 falls on frame 4. The click
    // at 0.3 presses on frame 6 and releases on frame 7.
    ASSERT_TRUE(engine::ParseInputScript(R"({"t": 0.1, "down": [10, 10]}
{"t": 0.12, "move": [20, 20]}
{"t": 0.2, "up": true}
{"t": 0.3, "click": "Play"}
{"t": 0.35, "click": "Missing"})",
                                         script, error))
        << error;
    // Turns an element's name into the point to click. An empty result means there is no such
    // element, which is the path "Missing" takes.
    input.SetElementResolver([](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "Play") return glm::vec2(100, 200);
        return std::nullopt;
    });
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    // The script is moved into the input, so the local one must not be used afterwards.
    input.PlayScript(std::move(script));

    // Frames of 0.05 s: frame k of the script starts at k * 0.05 s.
    const std::vector<Flags> expected = {
        {false, false, false, {0, 0}},   {false, false, false, {0, 0}},    {true, true, false, {10, 10}},
        {false, true, false, {20, 20}},  {false, false, true, {20, 20}},   {false, false, false, {20, 20}},
        {true, true, false, {100, 200}}, {false, false, true, {100, 200}}, {false, false, false, {100, 200}},
    };
    for (size_t k = 0; k < expected.size(); ++k) {
        world.Step(kDt);
        ExpectFlags(input, expected[k], static_cast<int>(k));
    }
    EXPECT_FALSE(input.ScriptPlaying());
    // The unresolved click is reported once and leaves the pointer alone: frame 7 shows only the
    // release of the click on "Play".
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Missing\""), std::string::npos) << errors[0];
}

}  // namespace
