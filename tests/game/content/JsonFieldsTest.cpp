/*
 * Checks the lenient readers for JSON members, which return a plain default for a missing or
 * mistyped value, and the filter that keeps resource names from the content inside the resource
 * folder.
 */
#include "game/content/JsonFields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace game;

namespace {

rapidjson::Document parsed(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    return document;
}

TEST(JsonFieldsTest, ValueReadsTreatMissingAndMistypedValuesAlike) {
    // 4294967296 is 2 to the power of 32, too large for a 32-bit int, and it reads as 0 instead of
    // being cut down.
    const rapidjson::Document document =
        parsed(R"({"n": 5, "one": 1, "s": "text", "f": 1.5, "big": 4294967296, "z": "a\u0000b", "n": 6})");
    ASSERT_FALSE(document.HasParseError());
    EXPECT_EQ(json::plainInt(document, "n"), 5) << "the first of a repeated key";
    EXPECT_EQ(json::plainInt(document, "f"), 0) << "a real number is not an int";
    EXPECT_EQ(json::plainInt(document, "big"), 0);
    EXPECT_EQ(json::plainInt(document, "s"), 0);
    EXPECT_EQ(json::plainInt(document, "none"), 0);
    EXPECT_TRUE(json::isOne(document, "one"));
    EXPECT_FALSE(json::isOne(document, "n"));
    EXPECT_EQ(json::requiredString(document, "s"), "text");
    EXPECT_EQ(json::requiredString(document, "n"), "");
    // The string keeps its full length of 3; the zero byte in the middle does not end it.
    EXPECT_EQ(json::requiredString(document, "z"), std::string("a\0b", 3));
    float value = 7.0f;
    EXPECT_TRUE(json::readNumber(document, "f", value));
    EXPECT_FLOAT_EQ(value, 1.5f);
    // A failed read leaves the target as it was, so callers can put their default there
    // beforehand.
    EXPECT_FALSE(json::readNumber(document, "s", value));
    EXPECT_FLOAT_EQ(value, 1.5f);
    EXPECT_EQ(json::plainInt(parsed("[1]"), "n"), 0) << "not an object";
}

TEST(JsonFieldsTest, SafeResourceNamesStayInsideTheResources) {
    // A name is refused when it starts with a separator or when one whole segment is "..". Dots
    // inside a longer segment are fine, as in "a..b" or "...", and a backslash separates segments
    // just like a slash.
    const struct {
        std::string_view name;
        bool safe;
    } cases[] = {
        {"", true},          {"a.png", true},      {"dir/a.png", true},    {"a..b/c.png", true},
        {"...", true},       {"..", false},        {"../a.png", false},    {"a/../b.png", false},
        {"a\\..\\b", false}, {"a/..", false},      {"/abs.png", false},    {"\\abs.png", false},
        {"a//b", true},      {"a/.../b", true},
    };
    for (const auto& c : cases) EXPECT_EQ(json::isSafeResourceName(c.name), c.safe) << c.name;
}

}  // namespace
