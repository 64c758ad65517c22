#include "ContentChecker.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <sstream>
#include <string>

using vornik::tools::ContentChecker;

namespace {

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str());
    EXPECT_FALSE(document.HasParseError()) << text;
    return document;
}

rapidjson::Document parseFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::string joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += p + "\n";
    return out;
}

// One picture-riddle stage (id 1) with one object at x 10..50, y 20..80 of a 100 x 100 picture.
constexpr const char* kArt = R"({"riddles": {"p.png": {"width": 100, "height": 100,
    "objects": [{"kind": "apple", "color": "#ff0000", "x": 10, "y": 20, "w": 40, "h": 60}]}}})";

std::string riddleDocument(int x, int y, int w, int h) {
    return R"({"data": [{"stageId": 1, "illust": "s.png"}], "data_quilo": [{"stageId": 1, "illust": "p.png", "section": [
        {"sectionId": 1, "sectionName": "n", "question": "q", "answer": "a", "answer_image": "i", "hint": "h",
         "answer_x": )" + std::to_string(x) + R"(, "answer_y": )" + std::to_string(y) + R"(, "answer_w": )" +
           std::to_string(w) + R"(, "answer_h": )" + std::to_string(h) + "}]}]}";
}

std::string wordDocument(const std::string& word, const std::vector<std::string>& tiles) {
    std::string stage = R"({"stageId": 1, "word": ")" + word + "\"";
    for (size_t i = 0; i < 14; ++i) stage += ", \"W" + std::to_string(i) + "\": \"" + (i < tiles.size() ? tiles[i] : "") + "\"";
    return R"({"data": [{"stageId": 1, "illust": "s.png"}], "data_moji": [)" + stage + "}]}";
}

}  // namespace

TEST(ContentCheckerTest, ShippedDemoContentIsSound) {
    const auto document = parseFile(VORNIK_DEMO_DIR "/document.json");
    const auto art = parseFile(VORNIK_DEMO_DIR "/art.json");
    const auto problems = ContentChecker::check(document, &art);
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST(ContentCheckerTest, AnswerRectangleMustBeTheDrawnObject) {
    const auto art = parse(kArt);
    struct Case { int x, y, w, h; const char* expected; };
    const Case cases[] = {
        {30, 50, 40, 60, nullptr},                                 // centre of the object, its size
        {31, 50, 40, 60, "no object is drawn at the answer rectangle"},
        {30, 50, 40, 62, "no object is drawn at the answer rectangle"},
        {90, 50, 40, 60, "answer rectangle leaves the illustration"},
        {30, 50, 0, 60, "empty answer rectangle"},
    };
    for (const auto& c : cases) {
        const auto problems = ContentChecker::check(parse(riddleDocument(c.x, c.y, c.w, c.h)), &art);
        if (c.expected == nullptr) {
            EXPECT_TRUE(problems.empty()) << joined(problems);
        } else {
            EXPECT_NE(joined(problems).find(c.expected), std::string::npos) << c.x << "," << c.y << ": " << joined(problems);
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
        const auto problems = joined(ContentChecker::check(parse(wordDocument(c.word, c.tiles)), nullptr));
        EXPECT_EQ(problems.find("cannot spell") == std::string::npos, c.spelled) << c.word << ": " << problems;
    }
}

TEST(ContentCheckerTest, ReportsStagesTheGameCannotPlayThrough) {
    const auto document = parse(R"({
        "data": [{"stageId": 1, "illust": "a.png"}, {"stageId": 3, "illust": "b.png"}],
        "data_date": [{"stageId": 4, "clear_score": 3, "section": [
            {"sectionId": 1, "type": 0, "text_question": "q", "text_answer_1": "a", "text_answer_2": "b",
             "text_answer_3": "c", "text_answer_4": "d", "score1": 0, "score2": 3, "score3": 1, "score4": 0}]}]})");
    const auto problems = joined(ContentChecker::check(document, nullptr));
    EXPECT_NE(problems.find("2 is missing"), std::string::npos) << problems;          // the title counts 1..story count
    EXPECT_NE(problems.find("stage 4: no story record"), std::string::npos) << problems;
    EXPECT_NE(problems.find("score2 is not 0, 1 or 2"), std::string::npos) << problems;
}

TEST(ContentCheckerTest, UnreachableClearScoreAndMissingChoices) {
    const auto document = parse(R"({"data": [{"stageId": 1, "illust": "a.png"}],
        "data_date": [{"stageId": 1, "clear_score": 3, "section": [
            {"sectionId": 1, "text_question": "q", "text_answer_1": "a", "text_answer_2": "b", "text_answer_3": "c",
             "score1": 2, "score2": 1, "score3": 0, "score4": 0}]}]})");
    const auto problems = joined(ContentChecker::check(document, nullptr));
    EXPECT_NE(problems.find("clear score cannot be reached"), std::string::npos) << problems;
    EXPECT_NE(problems.find("text_answer_4 is missing"), std::string::npos) << problems;
}

TEST(ContentCheckerTest, NonObjectDocumentIsReportedNotFollowed) {
    const auto document = parse("[1, 2, 3]");
    EXPECT_EQ(ContentChecker::check(document, nullptr), std::vector<std::string>{"the document is not a JSON object"});
}
