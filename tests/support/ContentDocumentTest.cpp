// The documents tests build are ones the game's schema accepts (given the answer pictures it
// asks for), with every text as given.

#include "support/ContentDocument.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "SchemaCheck.h"

namespace vornik::test {
namespace {

// A document with a record of each kind the builder takes. The sections leave out keys on purpose:
// the first riddle section gives no answerX and so keeps the default 100, while the second sets
// 300. A number passed to status picks the int overload and a literal the string one, so both
// kinds of switch value reach the schema. The timings run from average 30 down to 0, the order
// trapTiming asks for.
ContentDocument everyKind() {
    return ContentDocument()
        .story(1, "はじまり", "一,二")
        .story(2, "ことば")
        .story(3, "デート")
        .riddle({.stageId = 1, .stageName = "森", .sections = {{.sectionId = 1, .answerImage = "pic.png"},
                                                              {.sectionId = 2, .answerImage = "pic2.png", .hint = "h", .answerX = 300}}})
        .word({.stageId = 2, .answerImg = "word.png", .word = "りんご", .tiles = {"り", "ん", "ご"}})
        .date({.stageId = 3, .clearScore = 2, .sections = {{.scores = {2, 1, 0, 0}}}, .firstOpen = true})
        .chara(1, "カフェめぐりが好き")
        .status("trap_count", 3)
        .status("share_link", "https://example.com/store")
        .status("privacy_url", "https://example.com/privacy")
        .status("answer_key", "key")
        .trapTiming(30, 2)
        .trapTiming(0, 0.5);
}

// The string checks cover what a schema alone would let through. Three tiles fill W0 to W2, so
// W13, the last of the 14 slots, must still be there and empty; score1 is the first of the scores
// 2, 1, 0, 0; and the second timing keeps its fraction 0.5.
TEST(ContentDocumentTest, EveryKindOfRecordPassesTheSchema) {
    const std::string text = everyKind().json();
    rapidjson::Document document;
    document.Parse(text.c_str());
    // A document that failed to parse has no members to look up, so the test stops here and prints
    // the text.
    ASSERT_FALSE(document.HasParseError()) << text;
    tools::Problems problems;
    tools::SchemaCheck().check(document, problems);
    for (const tools::Problem& problem : problems) ADD_FAILURE() << problem.pointer << ": " << problem.message;
    EXPECT_STREQ(document["data_moji"].GetArray()[0]["W13"].GetString(), "");
    EXPECT_EQ(document["data_date"].GetArray()[0]["section"].GetArray()[0]["score1"].GetInt(), 2);
    EXPECT_EQ(document["trap_android"].GetArray()[1]["appear"].GetDouble(), 0.5);
}

TEST(ContentDocumentTest, TextsArriveAsGivenWhateverTheyHold) {
    const std::string awkward = "say \"hi\"\\ on\nthree\tlines ♪";
    rapidjson::Document document;
    const std::string text = ContentDocument().story(1, awkward, awkward).status("answer_key", awkward).json();
    document.Parse(text.c_str());
    ASSERT_FALSE(document.HasParseError()) << text;
    // The std::string on the right makes this a comparison of contents, not of pointers.
    EXPECT_EQ(document["data"].GetArray()[0]["stageName"].GetString(), awkward);
    EXPECT_EQ(document["status_android"]["answer_key"].GetString(), awkward);
}

}  // namespace
}  // namespace vornik::test
