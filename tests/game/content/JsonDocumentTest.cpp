/*
 * Checks which texts JsonDocument accepts, with limits on size and depth, and that a refusal
 * always leaves an empty object, so callers can look up members without checking for failure
 * first.
 */
#include "game/content/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

using namespace game;

namespace {

TEST(JsonDocumentTest, RefusedDocumentsLeaveAnEmptyObject) {
    const std::string deepest = std::string(JsonDocument::kMaxDepth, '[') + std::string(JsonDocument::kMaxDepth, ']');
    // The object adds a level to the kMaxDepth arrays, which is one too many. The accepted cases
    // below strip one pair of brackets, or two where another array encloses them, to land exactly
    // on the limit.
    const std::string deep = "{\"k\": " + deepest + "}";
    const std::string large = "{\"a\": \"" + std::string(JsonDocument::kMaxBytes, 'x') + "\"}";
    const struct {
        const char* name;
        std::string text;
        bool accepted;
    } cases[] = {
        {"object", R"({"k": 1})", true},
        {"nesting at the limit", "{\"k\": " + deepest.substr(1, deepest.size() - 2) + "}", true},
        {"nesting over the limit", deep, false},
        {"brackets inside strings do not nest", "{\"k\": \"" + std::string(100, '[') + "\\\"{{{\"}", true},
        {"siblings do not add up", "{\"k\": [" + deepest.substr(2, deepest.size() - 4) + "," +
                                       deepest.substr(2, deepest.size() - 4) + "]}", true},
        {"over the size limit", large, false},
        {"not an object", "[1]", false},
        {"truncated", R"({"k": )", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rapidjson::Document document;
        // Parsing in place writes into its buffer, so each case works on a copy.
        std::string text = c.text;
        EXPECT_EQ(JsonDocument::parseInPlace(text, document), c.accepted);
        ASSERT_TRUE(document.IsObject());
        // Some refused texts do contain "k", so this also catches members left over from a partial
        // parse.
        EXPECT_EQ(document.HasMember("k"), c.accepted);
    }
}

TEST(JsonDocumentTest, DocumentEndsAtItsFirstZeroByte) {
    using namespace std::string_view_literals;
    EXPECT_EQ(JsonDocument::untilFirstZero("{}\0{"sv), "{}"sv);
    EXPECT_EQ(JsonDocument::untilFirstZero("{}"sv), "{}"sv);
    rapidjson::Document document;
    // The length is given because the constructor would otherwise stop at the zero byte: 10 bytes
    // of JSON, the zero and three brackets make 14.
    std::string text("{\"k\": \"v\"}\0[[[", 14);
    EXPECT_TRUE(JsonDocument::parseInPlace(text, document));
    ASSERT_TRUE(document.HasMember("k"));
    EXPECT_STREQ(document["k"].GetString(), "v");
}

}  // namespace
