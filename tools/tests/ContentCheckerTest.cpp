/*
 * Feeds small hand-built JSON documents to the content, schema and location checks and pins which
 * problems or places they report. Most tests turn text into a rapidjson document with parse, run a
 * check and look the result up with reports, by JSON pointer and a piece of the message; joined
 * prints the full list when an expectation fails. The last test works on disk: it copies the real
 * strings files to a temporary folder and damages the English one. The build must define the
 * schema and assets paths as macros.
 */
#include "AssetCheck.h"
#include "ContentChecker.h"
#include "DocumentLocations.h"
#include "SchemaCheck.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace vornik::tools;

namespace {

// EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
// function that returns one.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

std::string joined(const Problems& problems) {
    std::string out;
    for (const auto& p : problems) out += p.pointer + ": " + p.message + "\n";
    return out;
}

// True when some problem names the pointer and says the text.
bool reports(const Problems& problems, const std::string& pointer, const std::string& text) {
    // An empty text is found at the start of any message, so passing "" asks whether the pointer
    // has any problem at all.
    for (const auto& p : problems) {
        if (p.pointer == pointer && p.message.find(text) != std::string::npos) return true;
    }
    return false;
}

// One picture-riddle stage (id 1) with one object at x 10..50, y 20..80 of a 100 x 100 picture.
constexpr const char* kArt = R"({"riddles": {"p.png": {"width": 100, "height": 100,
    "objects": [{"kind": "apple", "color": "#ff0000", "x": 10, "y": 20, "w": 40, "h": 60}]}}})";

// x and y are the centre of the answer rectangle: against kArt, 30, 50, 40, 60 covers x 10..50 and
// y 20..80, exactly the apple.
std::string riddleDocument(int x, int y, int w, int h) {
    return R"({"data": [{"stageId": 1, "illust": "s.png"}], "data_quilo": [{"stageId": 1, "illust": "p.png", "section": [
        {"sectionId": 1, "sectionName": "n", "question": "q", "answer": "a", "answer_image": "i", "hint": "h",
         "answer_x": )" + std::to_string(x) + R"(, "answer_y": )" + std::to_string(y) + R"(, "answer_w": )" +
           std::to_string(w) + R"(, "answer_h": )" + std::to_string(h) + "}]}]}";
}

std::string wordDocument(const std::string& word, const std::vector<std::string>& tiles) {
    std::string stage = R"({"stageId": 1, "word": ")" + word + "\"";
    // All fourteen keys W0 to W13 are written; those beyond the given tiles get an empty string,
    // so two tiles leave W2 to W13 empty.
    for (size_t i = 0; i < 14; ++i) stage += ", \"W" + std::to_string(i) + "\": \"" + (i < tiles.size() ? tiles[i] : "") + "\"";
    return R"({"data": [{"stageId": 1, "illust": "s.png"}], "data_moji": [)" + stage + "}]}";
}

}  // namespace

TEST(ContentCheckerTest, AnswerRectangleMustBeTheDrawnObject) {
    const auto art = parse(kArt);
    struct Case { int x, y, w, h; const char* expected; };
    // Each failing row breaks one thing. 31 shifts the centre by one pixel; 62 keeps the centre
    // but spans y 19..81, still inside the picture; 90 with width 40 reaches x 110 in a picture
    // 100 wide. A null expected text means that the pointer must carry no problem.
    const Case cases[] = {
        {30, 50, 40, 60, nullptr},                                 // centre of the object, its size
        {31, 50, 40, 60, "no object of the art description is drawn at the answer rectangle"},
        {30, 50, 40, 62, "no object of the art description is drawn at the answer rectangle"},
        {90, 50, 40, 60, "answer rectangle leaves the illustration"},
    };
    for (const auto& c : cases) {
        const auto problems = ContentChecker::check(parse(riddleDocument(c.x, c.y, c.w, c.h)), &art);
        if (c.expected == nullptr) {
            EXPECT_FALSE(reports(problems, "/data_quilo/0/section/0/answer_x", "")) << joined(problems);
        } else {
            EXPECT_TRUE(reports(problems, "/data_quilo/0/section/0/answer_x", c.expected)) << c.x << "," << c.y << ": " << joined(problems);
        }
    }
}

TEST(ContentCheckerTest, TilesMustSpellTheWord) {
    struct Case { std::string word; std::vector<std::string> tiles; bool spelled; };
    const Case cases[] = {
        {"ねこ", {"い", "こ", "ね"}, true},          // order of the tiles does not matter
        {"かたつむり", {"かた", "つ", "むり"}, true},  // a tile may carry several letters
        {"ささ", {"さ"}, false},                      // a tile is used once
        {"ささ", {"さ", "", "さ"}, true},             // empty tiles are left out
        {"りんご", {"り", "ん"}, false},
    };
    for (const auto& c : cases) {
        const auto problems = ContentChecker::check(parse(wordDocument(c.word, c.tiles)), nullptr);
        EXPECT_EQ(reports(problems, "/data_moji/0/word", "cannot spell"), !c.spelled) << c.word << ": " << joined(problems);
    }
    // The result lists tile indexes in the order of the word's letters: ね is tile 2 and こ is tile
    // 1, while the spare tile 0 does not appear.
    const auto order = ContentChecker::spelling("ねこ", {"い", "こ", "ね"});
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(*order, (std::vector<std::size_t>{2, 1}));
}

TEST(ContentCheckerTest, ReportsStagesTheGameCannotPlayThrough) {
    // Story ids skip 2. The date has id 4 with no story of that id, names charaId 2 where only 1
    // exists, and wants score 3 although its single section gives at most 1. No stage has id 5, so
    // the date leads nowhere.
    const auto document = parse(R"({
        "data": [{"stageId": 1, "illust": "a.png"}, {"stageId": 3, "illust": "b.png"}],
        "data_date": [{"stageId": 4, "charaId": 2, "clear_score": 3, "section": [
            {"sectionId": 1, "type": 0, "text_question": "q", "text_answer_1": "a", "text_answer_2": "b",
             "text_answer_3": "c", "text_answer_4": "d", "score1": 0, "score2": 1, "score3": 1, "score4": 0}]}],
        "chara": [{"charaId": 1, "text": "t"}]})");
    const auto problems = ContentChecker::check(document, nullptr);
    EXPECT_TRUE(reports(problems, "/data", "2 is missing")) << joined(problems);  // the title counts 1..story count
    EXPECT_TRUE(reports(problems, "/data_date/0/stageId", "stage 4 has no story record")) << joined(problems);
    EXPECT_TRUE(reports(problems, "/data_date/0/clear_score", "clear score 3 cannot be reached: the best choices give 1"))
        << joined(problems);
    EXPECT_TRUE(reports(problems, "/data_date/0/charaId", "no \"chara\" record has charaId 2")) << joined(problems);
    EXPECT_TRUE(reports(problems, "/data_date/0/stageId", "stage 4 has no next id")) << joined(problems);
    EXPECT_FALSE(reports(problems, "/data/1/stageId", "no next id")) << joined(problems);  // 3 leads to the date 4
}

TEST(ContentCheckerTest, TheEndingsAndTheBranchingDateNeedNoNextId) {
    std::string stories;
    for (int id = 1; id <= 30; ++id) stories += std::string(id > 1 ? "," : "") + R"({"stageId": )" + std::to_string(id) + "}";
    const std::string date = R"(, "data_date": [{"stageId": 28, "charaId": 1, "clear_score": 0, "section": []}])";
    const auto whole = ContentChecker::check(parse(R"({"data": [)" + stories + "]" + date + "}"), nullptr);
    for (const auto& p : whole) EXPECT_EQ(p.message.find("next id"), std::string::npos) << p.pointer << ": " << p.message;

    // Without story 30 the branching date has one ending too few, and 29 still ends the play.
    const auto cut = stories.substr(0, stories.rfind(','));
    // Each story has one key, so the last comma is the one before story 30 and the cut leaves ids
    // 1 to 29. Index 28 in the pointer below is stage 29, as indexes start at 0.
    const auto problems = ContentChecker::check(parse(R"({"data": [)" + cut + "]" + date + "}"), nullptr);
    EXPECT_TRUE(reports(problems, "/data_date/0/stageId", "has no stage 30")) << joined(problems);
    EXPECT_FALSE(reports(problems, "/data/28/stageId", "no next id")) << joined(problems);
}

TEST(ContentCheckerTest, NonObjectDocumentIsReportedNotFollowed) {
    const auto problems = ContentChecker::check(parse("[1, 2, 3]"), nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "the document is not a JSON object");
}

TEST(SchemaCheckTest, ClosestNameCatchesTyposButNotStrangers) {
    const std::vector<std::string> keys = {"answer_x", "answer_y", "answer_w", "sectionName", "hint"};
    EXPECT_EQ(SchemaCheck::closestName("anwser_x", keys), "answer_x");
    EXPECT_EQ(SchemaCheck::closestName("sectionname", keys), "sectionName");
    EXPECT_EQ(SchemaCheck::closestName("colour", keys), "");
}

TEST(SchemaCheckTest, TheShippedSchemaIsWhatTheCheckerUses) {
    std::ifstream in(VORNIK_SCHEMA_FILE);
    std::stringstream text;
    text << in.rdbuf();
    SchemaCheck shipped(text.str().c_str());
    // Without an argument the checker uses its default schema. Comparing both runs reveals a
    // difference between the two schemas only where it changes the problems this document raises.
    SchemaCheck built;
    Problems fromShipped, fromBuilt;
    const auto document = parse(R"({"data": [{"stageId": "1", "stageName": "", "text": "", "illust": ""}], "extra": 1})");
    shipped.check(document, fromShipped);
    built.check(document, fromBuilt);
    EXPECT_EQ(joined(fromShipped), joined(fromBuilt));
    EXPECT_TRUE(reports(fromBuilt, "/data/0/stageId", "a number written as a string (\"1\")")) << joined(fromBuilt);
    EXPECT_TRUE(reports(fromBuilt, "/data/0/illust", "must not be empty")) << joined(fromBuilt);
    EXPECT_TRUE(reports(fromBuilt, "/extra", "unknown key \"extra\"")) << joined(fromBuilt);
    EXPECT_TRUE(reports(fromBuilt, "", "missing the key \"status_android\"")) << joined(fromBuilt);
}

TEST(DocumentLocationsTest, ValuesKeysAndCharacterColumns) {
    const std::string text = "{\n  \"a\": [1,\n    {\"ね\": \"x\", \"b/c\": 2}],\n  \"a\": 9\n}";
    const DocumentLocations places(text);
    auto at = [&](const std::string& pointer, bool key = false) {
        const auto p = places.position(pointer, key);
        return std::to_string(p.line) + ":" + std::to_string(p.column);
    };
    EXPECT_EQ(at("/a"), "2:8");
    EXPECT_EQ(at("/a", true), "2:3");
    EXPECT_EQ(at("/a/0"), "2:9");
    EXPECT_EQ(at("/a/1"), "3:5");
    EXPECT_EQ(at("/a/1/ね"), "3:11");  // the column counts the kana as one character
    EXPECT_EQ(at("/a/1/b~1c"), "3:23");
    EXPECT_EQ(at("/a/1/missing"), "3:5");  // falls back to the nearest value there is
    EXPECT_EQ(at(""), "1:1");
}

TEST(AssetCheckTest, StringsFilesHoldEveryKeyWithTheSameConversions) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "strings_check";
    // A folder left by an earlier run must go first, since copy_file throws when its target
    // already exists.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "localizable");
    const std::filesystem::path staged = std::filesystem::path(VORNIK_ASSETS_DIR) / "localizable";
    std::filesystem::copy_file(staged / "Localizable.strings", root / "localizable" / "Localizable.strings");
    std::ifstream in(staged / "Localizable_en.strings");
    std::stringstream english;
    english << in.rdbuf();
    std::string text = english.str();
    auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // A changed conversion, a missing key and a key defined twice. Each pattern has to match the
    // shipped English file character for character, so rewording those entries there fails this
    // test.
    replace("\"stage_file\" = \"Stage %d\";", "\"stage_file\" = \"Stage %s\";");
    replace("\"setting\" = \"Settings\";\n", "");
    replace("\"yes\" = \"Yes\";", "\"yes\" = \"Yes\";\n\"yes\" = \"Sure\";");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // check reads it.
    std::ofstream(root / "localizable" / "Localizable_en.strings") << text;

    EXPECT_EQ(AssetCheck::languagesIn(root), (std::vector<std::string>{"jp", "en"}));
    AssetCheck check(root, AssetCheck::languagesIn(root));
    Problems problems;
    check.check(parse("{}"), problems);
    // Returns the line of the matching problem. Without a match it records a failure and returns
    // 0, which equals no result of lineOf, as that counts from 1.
    auto line = [&](const std::string& key, const std::string& says) {
        for (const auto& p : problems) {
            if (p.pointer == key && p.message.find(says) != std::string::npos) {
                EXPECT_NE(p.file.find("Localizable_en.strings"), std::string::npos) << p.file;
                return p.position.line;
            }
        }
        ADD_FAILURE() << key << " / " << says << "\n" << joined(problems);
        return 0;
    };
    // Counts the newlines before the needle in the edited text, the same text that went to disk,
    // so the expected lines follow the edits. The needle must occur in it.
    auto lineOf = [&](const std::string& needle) {
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + std::ptrdiff_t(text.find(needle)), '\n'));
    };
    EXPECT_EQ(line("stage_file", "takes the conversions \"%d\", but the value has \"%s\""), lineOf("\"stage_file\""));
    EXPECT_EQ(line("stage_file", "\"%d\" in Localizable.strings"), lineOf("\"stage_file\""));
    line("setting", "which this file lacks");
    EXPECT_EQ(line("yes", "defined again"), lineOf("\"yes\" = \"Sure\""));
    // The three edits give exactly four problems, so an additional report fails here even when the
    // lookups above succeed.
    EXPECT_EQ(problems.size(), 4u) << joined(problems);
}
