// The checker and the game read every document alike: the syntax errors the game refuses are
// the checker's, at the same character; what the checker passes, the game reads as the checker
// does. The tables are documents authors really write wrong.

#include "CheckerTestSupport.h"
#include "ContentCheckerCli.h"
#include "game/content/ContentReader.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace vornik::tools;
using namespace vornik::tools::testing;
using namespace game;
namespace fs = std::filesystem;

namespace {

// What the game reads from a document: its records, and the switches it applies.
struct GameReading {
    // Stays false when the game refuses the document; the three lists are then empty, so this is
    // checked before they are compared.
    bool read = false;
    std::vector<StageManager::StoryData> stories;
    std::vector<StageManager::StageData> stages;
    std::vector<StageManager::CharaData> charas;
    /// The text the switches' tree points into.
    std::string text;
    // Being declared after text, the tree is destroyed before the characters it points into.
    rapidjson::Document switches;

    explicit GameReading(const std::string& bytes);
    // A copy would have its own text while its tree still pointed into the first object's.
    GameReading(const GameReading&) = delete;
};

// Reads the document twice: the record lists come from a reader over the bytes, the switches from
// an in-place parse of this object's own copy. Records are appended just after a successful read,
// while the switches are parsed either way and the result is ignored here; a failed parse shows up
// when the trees are compared.
GameReading::GameReading(const std::string& bytes) : text(bytes) {
    GameReading& reading = *this;
    ContentText::Source source(bytes);
    ContentReader reader(source);
    reading.read = reader.read();
    if (reading.read) reader.appendTo(reading.stories, reading.stages, reading.charas);
    (void)JsonDocument::parseInPlace(text, switches);
}

// A key that is absent or holds something other than a string gives an empty string, so it
// compares equal to a game field left empty. The length is passed along because a JSON string may
// hold a NUL that would cut it short.
std::string textOf(const rapidjson::Value& record, const char* key) {
    const rapidjson::Value* value = json::member(record, key);
    return value != nullptr && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : std::string();
}

// IsInt is false for fractions, for numbers written like 1.0 and for those outside the range of
// int, so these count as missing, just like an absent key.
int intOf(const rapidjson::Value& record, const char* key, int missing) {
    const rapidjson::Value* value = json::member(record, key);
    return value != nullptr && value->IsInt() ? value->GetInt() : missing;
}

// The records the checker's tree holds, as the game's lists must hold them (first members of
// a name, documents in kind order), compared field by field.
void expectSameReading(const rapidjson::Document& tree, const GameReading& game, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(game.read);
    const rapidjson::Value* stories = json::member(tree, "data");
    ASSERT_NE(stories, nullptr);
    ASSERT_EQ(game.stories.size(), stories->Size());
    for (rapidjson::SizeType i = 0; i < stories->Size(); ++i) {
        const rapidjson::Value& story = (*stories)[i];
        EXPECT_EQ(game.stories[i].stageId, intOf(story, "stageId", -1));
        EXPECT_EQ(game.stories[i].stageName.str(), textOf(story, "stageName"));
        EXPECT_EQ(game.stories[i].text.str(), textOf(story, "text"));
    }
    // The game keeps the stages of the three kinds in one list, and this index runs on across
    // them: after 12 picture riddles the first word puzzle is expected at index 12. The order of
    // kinds in the loop is therefore part of what is tested.
    std::size_t at = 0;
    for (const char* kind : {"data_quilo", "data_moji", "data_date"}) {
        const rapidjson::Value* stages = json::member(tree, kind);
        if (stages == nullptr) continue;
        for (const rapidjson::Value& stage : stages->GetArray()) {
            // Fatal because the next line indexes the list: if the game dropped a stage, the
            // comparison must end here and not read past the end.
            ASSERT_LT(at, game.stages.size()) << kind;
            const StageManager::StageData& read = game.stages[at++];
            EXPECT_EQ(read.stageId, intOf(stage, "stageId", -1)) << kind;
            EXPECT_EQ(read.stageName.str(), textOf(stage, std::string(kind) == "data_date" ? "name" : "stageName"));
            const rapidjson::Value* sections = json::member(stage, "section");
            if (std::string(kind) == "data_quilo") {
                // A stage without a section list must have no sections in the game either. The
                // equal sizes also mean that the loop does not run when sections is null, so the
                // pointer is not dereferenced then.
                ASSERT_EQ(read.sections.size(), sections != nullptr ? sections->Size() : 0u);
                for (rapidjson::SizeType s = 0; s < read.sections.size(); ++s) {
                    EXPECT_EQ(read.sections[s].question.str(), textOf((*sections)[s], "question"));
                    EXPECT_EQ(read.sections[s].answerX, static_cast<float>(intOf((*sections)[s], "answer_x", 0)));
                }
            } else if (std::string(kind) == "data_moji") {
                EXPECT_EQ(read.question.str(), textOf(stage, "question"));
                EXPECT_EQ(read.word.str(), textOf(stage, "word"));
            } else {
                ASSERT_EQ(read.dateSections.size(), sections != nullptr ? sections->Size() : 0u);
                // An absent clear_score falls back to the game's own value and so compares equal;
                // a number that is given must match.
                EXPECT_EQ(read.clearScore, intOf(stage, "clear_score", read.clearScore));
                for (rapidjson::SizeType s = 0; s < read.dateSections.size(); ++s) {
                    EXPECT_EQ(read.dateSections[s].textQuestion.str(), textOf((*sections)[s], "text_question"));
                }
            }
        }
    }
    EXPECT_EQ(at, game.stages.size());
    const rapidjson::Value* status = json::member(tree, "status_android");
    const rapidjson::Value* gameStatus = json::member(game.switches, "status_android");
    ASSERT_EQ(status == nullptr, gameStatus == nullptr);
    if (status == nullptr || !status->IsObject()) return;
    for (const auto& member : status->GetObject()) {
        const char* key = member.name.GetString();
        // A switch may hold a number or a string, so each key is looked up both ways, and the two
        // sides must also agree on the answer for the wrong type.
        EXPECT_EQ(json::plainInt(*gameStatus, key), json::plainInt(*status, key)) << key;
        EXPECT_EQ(json::requiredString(*gameStatus, key), json::requiredString(*status, key)) << key;
    }
}

// The checker's tree of a document it passed: the text as the game reads it, parsed whole.
rapidjson::Document checkersTree(const std::string& bytes) {
    rapidjson::Document tree;
    const std::string text = JsonDocument::readableText(bytes);
    // Unlike an in-place parse, Parse copies the strings into the document's own storage, so the
    // tree can be returned after text is gone.
    tree.Parse(text.c_str(), text.size());
    return tree;
}

// One malformed document and where it goes wrong. Lines and columns count from 1, and says is a
// fragment of the message, not all of it.
struct SyntaxCase {
    const char* name;
    std::string text;
    int line;
    int column;
    const char* says;
};

TEST(GameAgreementTest, SyntaxErrorsAreReportedAtTheCharacterThatIsWrongInAnEditorsWords) {
    // Something left open is reported where it was opened, not where the text ends: for the string
    // never closed, that is its quote at column 7. A missing comma is reported at what follows the
    // gap: in the list holding 1 and 2, that is the 2 at column 10.
    const SyntaxCase cases[] = {
        {"trailing comma in an object", "{\n  \"data\": [],\n}", 2, 13, "trailing comma: remove the ',' before '}'"},
        {"trailing comma in a list", "{\"data\": [1, 2,]}", 1, 15, "trailing comma: remove the ',' before ']'"},
        {"line comment", "{\n  // the stories\n  \"data\": []\n}", 2, 3, "comments are not allowed in JSON"},
        {"block comment", "{\"data\": /* none */ []}", 1, 10, "comments are not allowed in JSON"},
        {"missing comma between members", "{\n  \"a\": 1\n  \"b\": 2\n}", 3, 3, "missing ',' between this member and the one before"},
        {"missing comma between elements", "{\"a\": [1 2]}", 1, 10, "missing ',' between this element"},
        {"unquoted key", "{\n  data: []\n}", 2, 3, "key data not in quotes"},
        {"single-quoted key", "{'data': []}", 1, 2, "key in single quotes"},
        {"single-quoted string", "{\"a\": 'x'}", 1, 7, "JSON strings are written in double quotes"},
        {"raw tab in a string", "{\"a\": \"x\ty\"}", 1, 9, "raw tab in a string: write it as \\t"},
        {"raw control character in a string", "{\"a\": \"x\x01y\"}", 1, 9, "raw control character U+0001"},
        {"raw line break in a string", "{\n  \"a\": \"one\ntwo\"\n}", 2, 8, "not closed before the end of its line"},
        {"string never closed", "{\"a\": \"abc", 1, 7, "this string is never closed"},
        {"list never closed", "{\n  \"data\": [\n    {\"stageId\": 1}\n", 2, 11, "this '[' is never closed"},
        {"object never closed", "{\"a\": 1", 1, 1, "this '{' is never closed"},
        {"wrong closing bracket", "{\"a\": [1}", 1, 9, "'}' does not close the '[' opened at line 1, column 7"},
        {"text after the document", "{}\n{}", 2, 1, "text after the end of the document"},
        {"unknown word", "{\"a\": tru}", 1, 7, "unknown word tru"},
        {"leading zero", "{\"a\": 01}", 1, 7, "starts with 0"},
        {"unknown escape", "{\"a\": \"\\x\"}", 1, 8, "unknown escape \\x"},
        {"missing colon", "{\"a\" 1}", 1, 6, "missing ':' after the key"},
        {"empty document", "", 1, 1, "the document is empty"},
        {"byte-order mark before a mistake", "\xEF\xBB\xBF{\n  \"data\": [],\n}", 2, 13, "trailing comma"},
    };
    const fs::path dir = folder();
    for (const SyntaxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "document.json";
        std::ofstream(file, std::ios::binary) << c.text;
        const CheckRun result = run({file.string()});
        EXPECT_EQ(result.status, kExitCannotCheck) << result.out;
        const std::string expected = fmt::format("{}:{}:{}: error: (document): syntax error: ", file.string(), c.line, c.column);
        EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
        EXPECT_NE(result.out.find(c.says), std::string::npos) << result.out;

        // The game refuses it whole and says the same at the same place.
        EXPECT_FALSE(GameReading(c.text).read);
        const auto refusal = JsonDocument::refusalOf(c.text);
        ASSERT_TRUE(refusal.has_value());
        // The reason is taken from the refusal itself, so this line tests the place and the
        // format, and the next one tests the wording. As c.line and c.column also served for the
        // checker's output, both sides are tied to one position.
        EXPECT_EQ(refusal->line("data.json"), fmt::format("data.json:{}:{}: {}", c.line, c.column, refusal->reason));
        EXPECT_NE(refusal->reason.find(c.says), std::string::npos) << refusal->reason;
    }
}

// The demo with text inserted before the n-th occurrence of `before`.
std::string demoWith(const std::string& before, const std::string& inserted, int occurrence = 0) {
    std::string text = readFile(kDemo);
    // Occurrences count from 0. The text must occur in the demo, because insert throws
    // out_of_range when the search found nothing.
    std::size_t at = text.find(before);
    for (int i = 0; i < occurrence; ++i) at = text.find(before, at + 1);
    text.insert(at, inserted);
    return text;
}

struct ReadingCase {
    const char* name;
    std::string text;
    const char* severity;
    const char* pointer;
    const char* says;
    const char* lineOf;  // the problem lies on the line of this text, at its first character
};

TEST(GameAgreementTest, EncodingAndRepeatedKeysAreReportedWhereTheyAreAndReadAsTheGameReadsThem) {
    const std::string demo = readFile(kDemo);
    const std::string shiftJis = "\x82\xE8\x82\xF1\x82\xB2";  // "りんご" saved as Shift_JIS
    std::string sjisDemo = demo;
    // The 9 skips the key, colon, blank and opening quote to reach the first byte of the value.
    // The UTF-8 word is 9 bytes long, three for each character, and gives way to 6 bytes, two for
    // each.
    sjisDemo.replace(sjisDemo.find("\"word\": \"りんご\"") + 9, std::string("りんご").size(), shiftJis);
    // For a repeated key the last field picks out the second, ignored member. With trap_on the new
    // member goes in front, so the demo's own, with the value 1, is the one reported; with
    // question the inserted member is itself the one reported.
    const ReadingCase cases[] = {
        {"byte-order mark", std::string(JsonText::kByteOrderMark) + demo, "warning", "(document)", "byte-order mark", "{"},
        {"Shift_JIS word", sjisDemo, "error", "(document)", "bytes that are not UTF-8 (0x82 0xE8 0x82 0xF1 0x82 0xB2)",
         "\x82\xE8\x82\xF1\x82\xB2"},
        {"lone continuation byte", demoWith("ひとつだけ", "\x80"), "error", "(document)", "bytes that are not UTF-8 (0x80)", "\x80ひとつだけ"},
        {"repeated top-level list", demoWith("\"data_moji\"", "\"data_moji\": [],\n  "), "warning", "/data_moji",
         "the key \"data_moji\" is given twice", "\"data_moji\": [\n"},
        {"repeated stage key", demoWith("\"stageName\": \"りんごの木\",\n      \"illust\"", "\"stageName\": \"ほかの木\",\n      ", 0),
         "warning", "/data_quilo/0/stageName", "the game uses the first value", "\"stageName\": \"りんごの木\",\n      \"illust\""},
        {"repeated section key", demoWith("\"answer\": \"赤いりんごは", "\"question\": \"もうひとつの問い\",\n          "), "warning",
         "/data_quilo/0/section/0/question", "the key \"question\" is given twice", "\"question\": \"もうひとつの問い\""},
        {"repeated switch", demoWith("\"trap_on\"", "\"trap_on\": 0,\n    "), "warning", "/status_android/trap_on",
         "given twice", "\"trap_on\": 1"},
    };
    const fs::path dir = folder();
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "document.json";
        std::ofstream(file, std::ios::binary) << c.text;
        const CheckRun result = run({file.string()});
        EXPECT_EQ(result.status, kExitProblems) << result.out;
        const auto found = lineNaming(result.out, c.severity, c.pointer, c.says);
        ASSERT_TRUE(found.has_value()) << result.out;
        // The line the mistake is on (the second of a repeated key: the one that is ignored).
        const std::string raw = c.text.substr(JsonText::byteOrderMarkLength(c.text));
        const JsonText::Position position = JsonText::positionOf(raw, raw.find(c.lineOf));
        EXPECT_EQ(found->rfind(fmt::format("{}:{}:{}:", file.string(), position.line, position.column), 0), 0u) << *found;

        // The game reads what the checker read.
        expectSameReading(checkersTree(c.text), GameReading(c.text), c.name);
    }
    // The Shift_JIS word shows U+FFFD for each byte instead of nothing or a box.
    const GameReading sjis(sjisDemo);
    ASSERT_TRUE(sjis.read);
    const auto word = std::find_if(sjis.stages.begin(), sjis.stages.end(), [](const auto& s) { return s.stageId == 3; });
    ASSERT_NE(word, sjis.stages.end());
    std::string replaced;
    // Six bytes were put in place of the word, so six replacement characters are expected; one for
    // each pair of bytes, or one for the whole run, would fail.
    for (int i = 0; i < 6; ++i) replaced += JsonText::kReplacement;
    EXPECT_EQ(word->word.str(), replaced);
}

// Every document of the tables and the fuzz corpus that the checker passes with exit 0 is read
// by the game exactly as the checker read it.
TEST(GameAgreementTest, WhatTheCheckerPassesTheGameReadsTheSame) {
    std::vector<std::pair<std::string, std::string>> documents;
    documents.emplace_back("demo", readFile(kDemo));
    // Documents with mistakes are put in too: the status filter in the loop drops those the
    // checker reports, and one it lets through must still agree with the game.
    for (const Mistake& m : demoMistakes()) documents.emplace_back(m.name, withMistake(m).first);
    for (const char* corpus : {VORNIK_CONTENT_CORPUS_DIR, VORNIK_CONFIG_CORPUS_DIR}) {
        for (const auto& entry : fs::directory_iterator(corpus)) {
            documents.emplace_back(entry.path().filename().string(), readFile(entry.path()));
        }
    }
    // Variants that pass: blanks of other editors, Windows line ends, keys in another order.
    documents.emplace_back("spaces", demoWith("\"stageId\": 2,", " \t"));
    std::string windows;
    for (const char c : readFile(kDemo)) windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
    documents.emplace_back("windows line ends", windows);
    std::string reordered = readFile(kDemo);
    const std::string stageName = "\"stageName\": \"りんごの木\",\n      \"illust\": \"stage_02.png\",";
    // The new text holds the same two members, each with its comma, so the document stays valid
    // with just their order changed.
    reordered.replace(reordered.find(stageName), stageName.size(), "\"illust\": \"stage_02.png\",\n      \"stageName\": \"りんごの木\",");
    documents.emplace_back("keys in another order", reordered);
    const fs::path dir = folder();
    int passed = 0;
    for (const auto& [name, text] : documents) {
        const fs::path file = dir / "document.json";
        std::ofstream(file, std::ios::binary) << text;
        const CheckRun result = run({file.string()});
        // The game may refuse a document that did not pass, and expectSameReading asserts that the
        // game read it, so the others are left out.
        if (result.status != kExitClean) continue;
        ++passed;
        expectSameReading(checkersTree(text), GameReading(text), name);
    }
    // Without a lower bound the test would succeed even if the checker rejected everything. The
    // demo and its three variants are enough to reach 4.
    EXPECT_GE(passed, 4);
}

}  // namespace
