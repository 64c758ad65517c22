#include "content/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonDocumentTest, NestingCountIgnoresBracketsInsideStrings) {
    EXPECT_TRUE(JsonDocument::isNestingWithin(R"({"a": [[1]]})", 3));
    EXPECT_FALSE(JsonDocument::isNestingWithin(R"({"a": [[1]]})", 2));
    EXPECT_TRUE(JsonDocument::isNestingWithin(R"({"a": "[[[[{{{{"})", 1));
    EXPECT_TRUE(JsonDocument::isNestingWithin(R"({"a": "\"[[[[", "b": "\\"})", 1));
    EXPECT_FALSE(JsonDocument::isNestingWithin(R"({"a": "\\", "b": [[]]})", 2));
    EXPECT_TRUE(JsonDocument::isNestingWithin(R"([[]][[]][[]])", 2)) << "siblings do not add up";
}

TEST(JsonDocumentTest, RefusedDocumentsLeaveAnEmptyObject) {
    const std::string deep = std::string(JsonDocument::kMaxDepth + 1, '[') + std::string(JsonDocument::kMaxDepth + 1, ']');
    const std::string deepest = std::string(JsonDocument::kMaxDepth, '[') + std::string(JsonDocument::kMaxDepth, ']');
    const std::string large = "{\"a\": \"" + std::string(JsonDocument::kMaxBytes, 'x') + "\"}";
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"object", R"({"k": 1})", true},
        {"nesting at the limit", "{\"k\": " + deepest.substr(1, deepest.size() - 2) + "}", true},
        {"nesting over the limit", deep, false},
        {"over the size limit", large, false},
        {"not an object", "[1]", false},
        {"truncated", R"({"k": )", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document document;
        EXPECT_EQ(JsonDocument::parse(c.text, document), c.accepted);
        ASSERT_TRUE(document.IsObject());
        EXPECT_EQ(document.HasMember("k"), c.accepted);
    }
}

TEST(JsonDocumentTest, BodyEndsAtItsFirstZeroByte) {
    using namespace std::string_view_literals;
    EXPECT_EQ(JsonDocument::untilFirstZero("{}\0{"sv), "{}"sv);
    EXPECT_EQ(JsonDocument::untilFirstZero("{}"sv), "{}"sv);
}

}  // namespace
