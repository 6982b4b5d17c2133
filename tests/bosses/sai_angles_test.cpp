// The thrown sai's blade angles: the shipped table, and what a damaged one falls back to.

#include "bosses/sai_angles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/resources.h"
#include "tests/support/log_capture.h"

namespace Game {
namespace {

// The shipped table has to load without a single log line. The capture is built before Load so
// that it sees whatever the loading reports, and the message with front() is evaluated only on
// failure, when the list has an entry. Comparing hands and directions shows that different
// arguments reach different entries.
TEST(SaiAngles, TheShippedTableReadsCleanlyAndTurnsEachThrowItsOwnWay) {
    test_support::LogCapture log;
    const SaiAngles table = SaiAngles::Load(engine::Resources::FileOf("Data/SaiAngles", "json"));
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().second;
    EXPECT_NE(table.For(Direction::Left, true), table.For(Direction::Left, false)) << "the hands differ";
    EXPECT_NE(table.For(Direction::Up, true), table.For(Direction::Down, true));
}

// Each document goes through FromJson, which adds its complaints to the caller's vector and still
// returns a usable table. The true passed to For picks the rightHand entries.
TEST(SaiAngles, ABadOrMissingEntryIsReportedAndFliesUpright) {
    const glm::vec3 upright{0, 0, 90};
    const struct {
        const char* document;
        const char* problem;  // nullptr: none reported
    } cases[] = {
        {R"({"rightHand": {"Up": [1, 2]}, "leftHand": {}})", "rightHand: Up: [1,2] is not [x, y, z]"},
        {R"({"rightHand": {"Up": "high"}, "leftHand": {}})", "rightHand: Up:"},
        {R"({"rightHand": {"Upward": [1, 2, 3]}, "leftHand": {}})",
         R"(rightHand: unknown direction "Upward")"},
        {R"({"leftHand": {}})", R"(no "rightHand" object)"},
        {R"({"rightHand": {}, "leftHand": {}})", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        std::vector<std::string> errors;
        const SaiAngles table = SaiAngles::FromJson(nlohmann::json::parse(c.document), errors);
        if (c.problem) {
            // Exactly one error is allowed: the "Upward" row must not also complain that Up is
            // absent. An absent direction is silent, while an absent hand object is reported.
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        } else {
            EXPECT_TRUE(errors.empty());
        }
        EXPECT_EQ(table.For(Direction::Up, true), upright);
    }
    // Damage stays within its own entry: Down with one number falls back to (0, 0, 90), while Up
    // beside it keeps (1, 2, 3).
    std::vector<std::string> errors;
    const SaiAngles table = SaiAngles::FromJson(
        nlohmann::json::parse(R"({"rightHand": {"Up": [1, 2, 3], "Down": [1]}, "leftHand": {}})"), errors);
    EXPECT_EQ(table.For(Direction::Up, true), glm::vec3(1, 2, 3)) << "the good entries still count";
    EXPECT_EQ(table.For(Direction::Down, true), upright);
}

}  // namespace
}  // namespace Game
