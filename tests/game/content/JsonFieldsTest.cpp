#include "game/content/JsonFields.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

using namespace game;

namespace {

constexpr auto kKeys = std::to_array<std::string_view>({"a", "b", "c"});

rapidjson::Document parsed(const char* text) {
    rapidjson::Document document;
    document.Parse(text);
    return document;
}

int intOf(const rapidjson::Value* value) { return value == nullptr ? -1 : value->GetInt(); }

TEST(JsonFieldsTest, MembersFindEveryKeyInAnyOrderAndTheFirstOfRepeatedKeys) {
    const struct {
        const char* name;
        const char* text;
        std::array<int, 3> values;  // -1 for a key the object lacks
    } cases[] = {
        {"in order", R"({"a": 1, "b": 2, "c": 3})", {1, 2, 3}},
        {"reversed", R"({"c": 3, "b": 2, "a": 1})", {1, 2, 3}},
        {"unknown keys between", R"({"x": 9, "b": 2, "y": 8, "a": 1})", {1, 2, -1}},
        {"a repeated key reads its first value", R"({"a": 1, "b": 2, "a": 7, "c": 3, "b": 5})", {1, 2, 3}},
        {"a key with a zero byte is another key", R"({"a\u0000": 4, "ab": 5, "": 6})", {-1, -1, -1}},
        {"empty object", "{}", {-1, -1, -1}},
        {"not an object", "[1, 2, 3]", {-1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const rapidjson::Document document = parsed(c.text);
        ASSERT_FALSE(document.HasParseError());
        const json::Members fields(document, kKeys);
        EXPECT_EQ((std::array<int, 3>{intOf(fields[0]), intOf(fields[1]), intOf(fields[2])}), c.values);
    }
}

TEST(JsonFieldsTest, ValueReadsTreatMissingAndMistypedValuesAlike) {
    const rapidjson::Document document = parsed(R"({"n": 5, "s": "text", "f": 1.5, "bad": "../x.png", "ok": "a/b..c.png"})");
    const json::Members fields(document, std::to_array<std::string_view>({"n", "s", "f", "bad", "ok", "none"}));
    int number = 3;
    json::readOptionalInt(fields[2], number);
    EXPECT_EQ(number, 3) << "a real number is not an int";
    json::readOptionalInt(fields[5], number);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(json::plainInt(fields[0]), 5);
    EXPECT_EQ(json::plainInt(fields[1]), 0);
    EXPECT_EQ(json::requiredString(fields[1]), "text");
    EXPECT_EQ(json::requiredString(fields[0]), "");
    std::string name = "default.png";
    json::readOptionalResourceName(fields[5], "none", name);
    EXPECT_EQ(name, "default.png");
    json::readOptionalResourceName(fields[3], "bad", name);
    EXPECT_EQ(name, "") << "an unsafe name is dropped, not kept as the default";
    EXPECT_EQ(json::requiredResourceName(fields[4], "ok"), "a/b..c.png");
}

TEST(JsonFieldsTest, SafeResourceNamesStayInsideTheResources) {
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
