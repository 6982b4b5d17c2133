/*
 * Checks the loggers handed out by LogManager, its rule of a single instance, and the colour scope
 * of GizmosHelper. The logger tests write through the ILogger interface and look at the lines that
 * reach the recorder. The colour is static state, so its test sets a known value first and expects
 * that value back afterwards, whether the action returns or throws.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/gizmos_helper.h"
#include "core/log_manager.h"
#include "core/not_implemented.h"
#include "core_test_support.h"

namespace AppCore::test {
namespace {

using Write = void (ILogger::*)(std::string_view);

TEST(LogManager, DefaultLoggerWritesTheTextUnchangedAtItsLevel) {
    LogRecorder log;
    engine::World world;
    world.CreateObject("LogManager").AddComponent<LogManager>();
    ILogManager* manager = LogManager::Instance();
    ASSERT_NE(manager, nullptr);

    // Pairs a logger method with the level its line must have; the member pointer lets one loop
    // run all three on both loggers.
    struct Case {
        Write write;
        engine::LogLevel level;
    };
    for (const Case& c :
         {Case{&ILogger::Message, engine::LogLevel::Info}, Case{&ILogger::Warning, engine::LogLevel::Warning},
          Case{&ILogger::Error, engine::LogLevel::Error}}) {
        log.lines.clear();
        (manager->DefaultLogger().*c.write)("x");
        // Exactly one line per call, with no prefix or other decoration added to the text.
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, c.level);
        EXPECT_EQ(log.lines[0].second, "x");

        log.lines.clear();
        (manager->EditorLogger().*c.write)("x");
        EXPECT_TRUE(log.lines.empty()) << "the editor logger writes nothing";
    }
}

TEST(LogManager, UILoggerIsNotImplemented) {
    engine::World world;
    auto& manager = world.CreateObject("LogManager").AddComponent<LogManager>();
    // A plain EXPECT_THROW would not show the message, which must name the member that was called.
    try {
        manager.UILogger();
        FAIL() << "UILogger returned";
    } catch (const NotImplementedException& e) {
        EXPECT_NE(std::string(e.what()).find("UILogger"), std::string::npos);
    }
}

TEST(LogManager, LaterCopyRemovesItself) {
    engine::World world;
    auto& first = world.CreateObject("LogManager").AddComponent<LogManager>();
    world.CreateObject("LogManager (2)").AddComponent<LogManager>();
    // The copy is looked up only after a full frame, which gives the removal time to finish.
    world.Step(kFrame);
    EXPECT_EQ(world.Find("LogManager (2)"), nullptr);
    EXPECT_EQ(LogManager::Instance(), &first);
}

TEST(GizmosHelper, ActionRunsInTheColourAndThePreviousOneComesBack) {
    const glm::vec4 previous{0.1f, 0.2f, 0.3f, 1.0f};
    const glm::vec4 red{1, 0, 0, 1};
    GizmosHelper::SetColor(previous);

    glm::vec4 seen{0};
    GizmosHelper::ActionInRequiredColor(red, [&] { seen = GizmosHelper::Color(); });
    EXPECT_EQ(seen, red);
    EXPECT_EQ(GizmosHelper::Color(), previous);

    // The previous colour must also return when the action throws, and the exception must still
    // reach the caller.
    EXPECT_THROW(GizmosHelper::ActionInRequiredColor(red, [] { throw std::runtime_error("draw failed"); }),
                 std::runtime_error);
    EXPECT_EQ(GizmosHelper::Color(), previous);
}

}  // namespace
}  // namespace AppCore::test
