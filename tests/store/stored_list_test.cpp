// The stored lists of card, clicker and item numbers: their compact text, and what a damaged
// value is refused for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/stored_list.h"

namespace {

TEST(StoredListTest, TextIsCompactJson) {
    EXPECT_EQ(Game::StoredListText({0, 3, 1}), "[0,3,1]");
    EXPECT_EQ(Game::StoredListText({}), "[]");
}

TEST(StoredListTest, ParsesOnlyArraysOfNumbersInRange) {
    struct Case {
        std::string text;
        bool good;
        std::vector<int> list;
    };
    const Case cases[] = {
        {"[0,3,1]", true, {0, 3, 1}},
        {"[ 0 , 9 ]", true, {0, 9}},
        {"[]", true, {}},
        {"[0,10]", false, {}},     // past the last card
        {"[0,-1]", false, {}},     // negative
        {"[0,2.5]", false, {}},    // not an integer
        {"[0,\"3\"]", false, {}},  // a string
        {"{\"a\":1}", false, {}},  // not an array
        {"[0,3", false, {}},       // cut short
        {"", false, {}},
        {"[99999999999]", false, {}},
        // Nested far deeper than any file may be: refused before a tree that deep exists.
        {std::string(60'000, '[') + std::string(60'000, ']'), false, {}},
        {"[0," + std::string(60'000, '[') + std::string(60'000, ']') + "]", false, {}},
        {"[0,{\"a\":[1,2]}]", false, {}},  // an element that is an object
    };
    for (const Case& c : cases) {
        std::string problem;
        const std::string shown = c.text.substr(0, 40);
        const auto list = Game::ParseStoredList(c.text, 10, problem);
        EXPECT_EQ(list.has_value(), c.good) << shown;
        if (c.good && list) {
            EXPECT_EQ(*list, c.list) << shown;
        }
        if (!c.good) {
            EXPECT_FALSE(problem.empty()) << shown;
            EXPECT_LT(problem.size(), 300u)
                << "the problem names no deep value in full: " << problem.substr(0, 80);
        }
    }
}

}  // namespace
