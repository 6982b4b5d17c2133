// Files and JSON from outside the program: what is refused, and that refusing never hangs,
// exhausts memory or overflows the stack.

#include "engine/io/outside_file.h"
#include "engine/io/outside_json.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/scratch_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Feeds ParseOutsideJson and ReadOutsideFile with input that is too deep, too long, malformed or
// not a plain file, and checks for a refusal with a fitting message. Two builders make the large
// texts, and each test walks a table in which an accepted case sits beside the refused ones.
// Limits are passed in per case, so small inputs can reach them.
std::string Nested(int depth, char open, std::string_view inner, char close) {
    std::string text;
    for (int i = 0; i < depth; ++i) (text += open) += inner;
    // Objects need a value at the centre, while an empty array is already valid: depth 2 gives
    // {"a":{"a":1}} for objects and [[]] for arrays.
    if (open == '{') text += "1";
    text.append(static_cast<size_t>(depth), close);
    return text;
}

std::string LongList(int items) {
    std::string text = "[";
    for (int i = 0; i < items; ++i) text += "1,";
    // Turns the last comma into the closing bracket, so 3 items give [1,1,1]. At least one item is
    // needed, or the opening bracket would be overwritten.
    text.back() = ']';
    return text;
}

TEST(OutsideJson, RefusesWhatWouldExhaustTheStackOrDoesNotFitADouble) {
    struct Case {
        const char* name;
        std::string text;
        OutsideJsonLimits limits;
        const char* error;  // empty: accepted
    };
    // Empty limits mean the defaults, 64 levels among them. Keys are counted over the whole
    // document, so {"a": {"b": 1}, "c": 2} has three. The text that is cut short must report its
    // depth, not its missing brackets.
    const Case cases[] = {
        {"as deep as allowed", Nested(3, '[', "", ']'), {.maxDepth = 3}, ""},
        {"one level too deep", Nested(4, '[', "", ']'), {.maxDepth = 3}, "nested deeper than 3 levels"},
        {"100k nested arrays", Nested(100'000, '[', "", ']'), {}, "nested deeper than 64 levels"},
        {"100k nested objects", Nested(100'000, '{', "\"a\":", '}'), {}, "nested deeper than 64 levels"},
        {"too deep and cut short", std::string(100'000, '['), {}, "nested deeper than 64 levels"},
        {"a number beyond a double", R"({"t": 1e400})", {}, "a number is out of range"},
        {"too long", R"({"a": "0123456789"})", {.maxBytes = 10}, "more than the 10 allowed"},
        {"not JSON", R"({"a": )", {}, "not valid JSON"},
        {"long but shallow", LongList(100'000), {}, ""},
        {"as many keys as allowed", R"({"a": {"b": 1}, "c": 2})", {.maxKeys = 3}, ""},
        {"one key too many", R"({"a": {"b": 1}, "c": 2, "d": 3})", {.maxKeys = 3}, "more than 3 keys"},
        // Brackets, colons and escaped quotes inside strings are text, not structure.
        {"structure inside strings",
         R"({"a:[[[": "]]]:{{\":[", "b": "\\"})",
         {.maxDepth = 1, .maxKeys = 2},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OutsideJson parsed = ParseOutsideJson(c.text, c.limits);
        // An empty expected error marks a case that must be accepted; otherwise it is a part of
        // the message to look for.
        if (*c.error == '\0') {
            ASSERT_TRUE(parsed.value) << parsed.error;
            // What the limit protects: dumping a document recurses once per level.
            EXPECT_FALSE(parsed.value->dump().empty());
        } else {
            EXPECT_FALSE(parsed.value);
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
        }
    }
}

TEST(OutsideFile, ReadsOnlyARegularFileOfASaneSize) {
    const test_support::ScratchDir scratch;
    const fs::path dir = scratch.Path();
    test_support::WriteFile(dir / "good.json", "{}");
    test_support::WriteFile(dir / "big.json", std::string(2000, ' '));
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // Links are judged by what they lead to: this one is refused as a device, while the link to
    // good.json is read like the file itself.
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_symlink(dir / "good.json", dir / "link-to-good");

    struct Case {
        const char* name;
        OutsideFileStatus status;
        const char* error;
    };
    const Case cases[] = {
        {"good.json", OutsideFileStatus::Read, ""},
        {"link-to-good", OutsideFileStatus::Read, ""},
        {"missing.json", OutsideFileStatus::Missing, "does not exist"},
        {"folder", OutsideFileStatus::NotRegular, "is a folder"},
        // Opening a FIFO with no writer would wait for ever; reading /dev/zero would never end.
        {"fifo", OutsideFileStatus::NotRegular, "is a FIFO"},
        {"zero", OutsideFileStatus::NotRegular, "is a device"},
        {"big.json", OutsideFileStatus::TooLarge, "more than the 1000 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 1000 bytes lies between the 2 bytes of good.json and the 2000 of big.json.
        const OutsideFile file = ReadOutsideFile(dir / c.name, 1000);
        EXPECT_EQ(file.status, c.status);
        if (c.status == OutsideFileStatus::Read) {
            EXPECT_EQ(file.bytes, "{}");
            EXPECT_TRUE(file.error.empty());
        } else {
            // A refusal hands over no bytes, not even a part of the oversized file, and its
            // message names both the reason and the file.
            EXPECT_TRUE(file.bytes.empty());
            EXPECT_NE(file.error.find(c.error), std::string::npos) << file.error;
            EXPECT_NE(file.error.find(c.name), std::string::npos) << file.error;
        }
    }
}

}  // namespace
}  // namespace engine
