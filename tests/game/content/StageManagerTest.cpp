/*
 * Installs whole JSON documents and checks the stage, story and character lists read from them,
 * the look-ups by id over those lists, and the progress kept per section. Riddles, word puzzles
 * and dates share one stage list, while stories have a list and look-ups of their own. Progress
 * lives in the settings store under a key made from stage and section id, apart from the document,
 * so tests install a document first and then write statuses. The two shared documents are small
 * enough to count by hand, and the expected numbers below follow from them.
 */
#include "game/content/StageManager.h"

#include <gtest/gtest.h>

#include <type_traits>

#include <array>
#include <string>
#include <string_view>

#include "engine/platform/SettingsStore.h"
#include "game/text/Localize.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using namespace std::string_view_literals;

// Two picture riddles (the second one with a dropped section), a word puzzle, two dates and
// story records; ids 3 and 9 appear twice, id 20 is story only.
constexpr const char* kDocument = R"({
  "data": [
    {"stageId": 20, "stageName": "Prologue", "text": "page one,page two", "illust": "story.png"},
    {"stageId": 3, "stageName": "Story of three"}
  ],
  "data_quilo": [
    {"stageId": 1, "stageName": "Kitchen", "illust": "kitchen.png", "section": [
      {"sectionId": 1, "sectionName": "Cup", "question": "Where?", "answer": "There", "answer_image": "cup.png",
       "hint": "Look up", "answer_x": 100, "answer_y": 200, "answer_w": 30, "answer_h": 40},
      {"sectionId": 2, "sectionName": "", "question": "dropped", "answer": "", "answer_image": "", "hint": ""},
      {"sectionId": 3, "sectionName": "Spoon", "question": "q", "answer": "a", "answer_image": "", "hint": ""}
    ]},
    {"stageId": 9, "stageName": "First nine", "section": []},
    {"stageId": 2, "stageName": "Garden", "section": [
      {"sectionId": 1, "sectionName": "Tree", "question": "q", "answer": "a", "answer_image": "", "hint": ""}
    ]}
  ],
  "data_moji": [
    {"stageId": 3, "stageName": "Word", "illust": "word.png", "question": "Q", "answer": "A", "answerImg": "w.png",
     "hint": "H", "word": "ABC", "W0": "a", "W1": "b", "W2": "c", "W3": "", "W4": "e", "W5": "f", "W6": "g",
     "W7": "h", "W8": "i", "W9": "j", "W10": "k", "W11": "l", "W12": "m", "W13": "n"},
    {"stageId": 9, "stageName": "Second nine", "question": "", "answer": "", "answerImg": "", "hint": "", "word": ""}
  ],
  "data_date": [
    {"stageId": 4, "charaId": 5, "name": "Aoi", "first_open": 1, "profile": "likes tea", "age": 21, "bg": "cafe.png",
     "clear_score": 6, "section": [
       {"sectionId": 1, "type": 1, "text_question": "Hello?", "text_answer_1": "a", "text_answer_2": "b",
        "text_answer_3": "c", "text_answer_4": "d", "text_answer_5": "ignored",
        "score1": 0, "score2": 1, "score3": 2, "score4": 1, "score5": 9},
       {"sectionId": 2, "type": 0, "text_question": "Lunch?", "text_answer_1": "x", "text_answer_2": "y",
        "text_answer_3": "z", "text_answer_4": "w", "score1": 2, "score2": 2, "score3": 0, "score4": 1}
    ]},
    {"stageId": 5, "charaId": 6, "first_open": 2, "gender": 2}
  ],
  "chara": [{"charaId": 5, "text": "Aoi's profile"}, {}]
})";

// Copies the elements into a vector of std::string, so letters and answers can be compared with a
// plain list whatever container and text type the records use for them.
template <class Texts>
std::vector<std::string> strings(const Texts& texts) {
    return {texts.begin(), texts.end()};
}

class StageManagerTest : public GameTest {
protected:
    // Gives a mutable manager, which the tests that call addStage, reset or debug_clearStage need.
    StageManager& stages() { return *&context().stageManager(); }
    // The app_key text follows the writable path with no separator added here. The expected image
    // paths append "/0_" and the stage id, then "_" and the section id for a single picture.
    std::string cacheDir() { return writablePath() + context().localize().getString("app_key"); }
};

// The order of kinds is fixed: riddles, then word puzzles, then dates. Within a kind the records
// stay as the document lists them, which is why 9 comes before 2.
TEST_F(StageManagerTest, ListsKeepFileOrderByKindWithoutSorting) {
    installDocument(kDocument);
    std::vector<int> ids;
    std::vector<int> types;
    for (const auto& stage : stages().stageList) {
        ids.push_back(stage.stageId);
        types.push_back(stage.stageType);
    }
    // Id 9 is listed twice, once as a riddle and once as a word puzzle: a repeated id does not
    // replace the earlier record in the list.
    EXPECT_EQ(ids, (std::vector<int>{1, 9, 2, 3, 9, 4, 5}));
    EXPECT_EQ(types, (std::vector<int>{0, 0, 0, 1, 1, 2, 2}));
    ASSERT_EQ(stages().storyList.size(), 2u);
    ASSERT_EQ(stages().charaList.size(), 2u);
    // An empty object still makes a character record, with -1 standing for the id it lacks.
    EXPECT_EQ(stages().charaList[1].charaId, -1);
    EXPECT_EQ(stages().getCharaText(5), "Aoi's profile");
}

TEST_F(StageManagerTest, PictureRiddleSectionsDropUnnamedOnesAndCarryCachePaths) {
    installDocument(kDocument);
    const StageManager::StageData stage = stages().getStageData(1);
    // The document gives stage 1 three sections, but the second has an empty sectionName and is
    // dropped. Index 1 therefore holds the section with id 3, so an index cannot be used as a
    // section id.
    ASSERT_EQ(stage.sections.size(), 2u);
    EXPECT_EQ(stage.sections[0].sectionName, "Cup");
    EXPECT_EQ(stage.sections[1].sectionName, "Spoon");
    // The argument is a section id, not a position in the vector.
    const StageManager::SectionData cup = stage.getSectionData(1);
    EXPECT_EQ(cup.answerImage, "cup.png");
    EXPECT_EQ(cup.hint, "Look up");
    EXPECT_FLOAT_EQ(cup.answerX, 100.0f);
    EXPECT_FLOAT_EQ(cup.answerY, 200.0f);
    // answer_w and answer_h are read into one Size, width first.
    EXPECT_EQ(cup.answerSize, engine::Size(30.0f, 40.0f));
    EXPECT_EQ(stage.imageDir(context().localize()), cacheDir() + "/0_1");
    EXPECT_EQ(stage.illustPath(context().localize(), cup.sectionId), cacheDir() + "/0_1_1");
    EXPECT_TRUE(stage.dateSections.empty());
}

// Section 2 of stage 1 is in the document but was dropped for its empty name, so asking for it is
// the same as asking for an id that never existed. The blank record has section id 0, unlike the
// -1 of a stage that is not found.
TEST_F(StageManagerTest, MissingSectionIdGivesBlankRecord) {
    installDocument(kDocument);
    const StageManager::SectionData missing = stages().getStageData(1).getSectionData(2);
    EXPECT_EQ(missing.sectionId, 0);
    EXPECT_TRUE(missing.sectionName.empty());
    // A default stage has no sections to search and gives the same blank record.
    EXPECT_TRUE(StageManager::StageData().getSectionData(1).question.empty());
}

// Of the fourteen keys W0 to W13 only W3 is empty, so thirteen letters remain and no gap marks the
// missing one. The order is by number, not alphabetical: W10 comes after W9, not after W1.
TEST_F(StageManagerTest, WordPuzzleLettersSkipEmptyKeysInKeyOrder) {
    installDocument(kDocument);
    const StageManager::StageData word = stages().getStageData(3);
    EXPECT_EQ(word.stageType, 1);
    EXPECT_EQ(strings(word.letters),
              (std::vector<std::string>{"a", "b", "c", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"}));
    EXPECT_EQ(word.answerImg, "w.png");
    EXPECT_EQ(word.word, "ABC");
    EXPECT_TRUE(word.sections.empty());
    // The leading 0 is not the stage type: this stage has type 1 and its folder still begins with
    // 0.
    EXPECT_EQ(word.imageDir(context().localize()), cacheDir() + "/0_3");
}

// Dates use other keys for shared fields: "name" becomes stageName and "bg" becomes illust. Their
// sections go to dateSections, and sections stays empty.
TEST_F(StageManagerTest, DateStagesReadDefaultsAndFourChoices) {
    installDocument(kDocument);
    const StageManager::StageData date = stages().getStageData(4);
    EXPECT_EQ(date.stageType, 2);
    EXPECT_EQ(date.charaId, 5);
    EXPECT_EQ(date.stageName, "Aoi");
    EXPECT_TRUE(date.firstOpen);
    // The document leaves gender out for this date, so 1 is the default; stage 5 below sets 2 and
    // keeps it.
    EXPECT_EQ(date.gender, 1);
    EXPECT_EQ(date.age, 21);
    EXPECT_EQ(date.clearScore, 6);
    EXPECT_EQ(date.illust, "cafe.png");
    EXPECT_TRUE(date.sections.empty());
    ASSERT_EQ(date.dateSections.size(), 2u);
    const auto& phone = date.dateSections[0];
    // The section's type picks the picture: type 1 gives phone.png, and type 0 in the second
    // section gives chara.png. The folder comes from the stage's charaId, which the caller has to
    // pass in.
    EXPECT_EQ(phone.charaImage(date.charaId), "Common/images/chara/5/phone.png");
    // A date section holds exactly four choices. text_answer_5 and score5 are present in the
    // document but are not read.
    EXPECT_EQ(strings(phone.answers), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(phone.scores, (std::array<int, 4>{0, 1, 2, 1}));
    EXPECT_EQ(date.dateSections[1].charaImage(date.charaId), "Common/images/chara/5/chara.png");

    // Stage 5 has neither name, age, clear_score nor sections, so it shows the values that absent
    // fields leave.
    const StageManager::StageData sparse = stages().getStageData(5);
    EXPECT_FALSE(sparse.firstOpen) << "only 1 opens the date at once";
    EXPECT_EQ(sparse.gender, 2);
    EXPECT_EQ(sparse.age, 0);
    EXPECT_EQ(sparse.clearScore, 0);
    EXPECT_TRUE(sparse.dateSections.empty());
}

// With a repeated id the last record in list order wins. Word puzzles come after riddles in the
// list, so id 9 finds "Second nine" even though "First nine" is listed too.
TEST_F(StageManagerTest, LookUpsPreferTheLastRecordAndSeparateStories) {
    installDocument(kDocument);
    EXPECT_EQ(stages().getStageData(9).stageName, "Second nine");
    // Id 20 exists only as a story, and getStageData does not search stories; getData, in turn,
    // does not find stage 1 below. Both report a miss with a record whose stageId is -1.
    EXPECT_EQ(stages().getStageData(20).stageId, -1);
    const StageManager::StageData story = stages().getData(20);
    EXPECT_EQ(story.stageName, "Prologue");
    // getData hands a story back as StageData, and the story's "text" arrives in answerImg.
    // Callers that show story pages must read it from there.
    EXPECT_EQ(story.answerImg, "page one,page two");
    EXPECT_EQ(story.illust, "story.png");
    EXPECT_EQ(stages().getData(1).stageId, -1);
    EXPECT_EQ(stages().getStageData(3).stageName, "Word") << "a story record does not shadow a stage";
    // findStage returns a pointer and reports a miss as null, where getStageData returns a record
    // with id -1.
    EXPECT_EQ(stages().findStage(77), nullptr);
}

// Stories follow the same rule as stages: with id 4 at the first and third place, both look-ups
// give the third record. The older one stays in storyList, so code that walks the list still meets
// it.
TEST_F(StageManagerTest, TheLastStoryOfAnIdIsTheOneReadAndListed) {
    installDocument(R"({"data": [
        {"stageId": 4, "stageName": "Old", "text": "old page", "illust": "old.png"},
        {"stageId": 5, "stageName": "Five"},
        {"stageId": 4, "stageName": "New", "text": "new page,second", "illust": "new.png"}]})");
    const StageManager::StageData story = stages().getData(4);
    EXPECT_EQ(story.stageId, 4);
    EXPECT_EQ(story.stageName, "New");
    EXPECT_EQ(story.answerImg, "new page,second");
    EXPECT_EQ(story.illust, "new.png");
    ASSERT_NE(stages().findStory(4), nullptr);
    EXPECT_EQ(stages().findStory(4)->stageName, "New");
    // A story without "text" is found all the same and reads as an empty text; only an id that is
    // not listed gives null.
    EXPECT_EQ(stages().findStory(5)->text, "");
    EXPECT_EQ(stages().findStory(6), nullptr);
    EXPECT_EQ(stages().getData(6).stageId, -1);
    EXPECT_EQ(stages().storyList.size(), 3u) << "every record stays in the list";
}

// getStageData returns a value, so clearing the copy's sections or resetting the manager leaves
// the other side as it was.
TEST_F(StageManagerTest, CopiesOutliveFurtherLookUpsAndListChanges) {
    installDocument(kDocument);
    StageManager::StageData copy = stages().getStageData(1);
    copy.sections.clear();
    StageManager::StageData appended;
    appended.stageId = 1;
    stages().addStage(appended);
    // The empty section list belongs to the appended record, which now hides "Kitchen" for id 1.
    // It is not the effect of clearing the copy.
    EXPECT_EQ(stages().getStageData(1).sections.size(), 0u) << "the appended record is the last with id 1";
    EXPECT_EQ(copy.stageName, "Kitchen");
    // After reset no record with id 1 remains, neither the one read nor the one added.
    stages().reset();
    EXPECT_EQ(stages().getStageData(1).stageId, -1);
    EXPECT_EQ(copy.stageName, "Kitchen");
}

// The look-up index can never go stale: the lists cannot be edited from outside the content
// module, and every change made inside it (a new document, a stage added) is followed.
TEST_F(StageManagerTest, LookUpsFollowEveryChangeOfTheLists) {
    using Stages = std::remove_reference_t<decltype(context().stageManager().stageList)>;
    using Stories = std::remove_reference_t<decltype(context().stageManager().storyList)>;
    using Charas = std::remove_reference_t<decltype(context().stageManager().charaList)>;
    // decltype gives the declared type of each member, which may be a reference. The reference has
    // to be removed first, because is_const is false for a reference even when it refers to
    // something const.
    static_assert(std::is_const_v<Stages> && std::is_const_v<Stories> && std::is_const_v<Charas>,
                  "the lists are read-only outside the content module");

    installDocument(R"({"data_quilo": [{"stageId": 1, "stageName": "first"}, {"stageId": 2, "stageName": "second"}]})");
    // This look-up has to come before the change: it gives the manager a chance to remember where
    // id 1 is. In the next document id 1 moves from the first place to the second and third, so a
    // remembered place would give "first" again.
    EXPECT_EQ(stages().getStageData(1).stageName, "first");
    stages().reset();
    installDocument(R"({"data_quilo": [{"stageId": 42, "stageName": "first"}, {"stageId": 1, "stageName": "second"},
        {"stageId": 1, "stageName": "third"}]})");
    EXPECT_EQ(stages().getStageData(42).stageName, "first");
    EXPECT_EQ(stages().getStageData(1).stageName, "third") << "the last record of an id is the one found";
    StageManager::StageData added;
    added.stageId = 1;
    added.stageName = "added";
    // Adding a record must also move the look-up, with no new document in between: id 1 goes from
    // "third" to "added".
    stages().addStage(added);
    EXPECT_EQ(stages().getStageData(1).stageName, "added");
}

// The number counts riddle sections, not stages: two kept sections in stage 1, none in stage 9 and
// one in stage 2 make 3. The dropped section of stage 1 is not counted.
TEST_F(StageManagerTest, SectionCountLeavesOutWordAndDateStages) {
    installDocument(kDocument);
    EXPECT_EQ(stages().getAllStageCount(), 3);
}

// A text, a fraction and a number too large for int all read as -1. 4294967296 is 2 to the power
// 32, so cutting it down to 32 bits would give 0 and look like a real id. The records themselves
// stay in the list.
TEST_F(StageManagerTest, StageIdsThatAreNotIntegersAreNeverFound) {
    installDocument(R"({"data_quilo": [{"stageId": "1"}, {"stageId": 2.5}, {"stageId": 4294967296}]})");
    ASSERT_EQ(stages().stageList.size(), 3u);
    for (const auto& stage : stages().stageList) EXPECT_EQ(stage.stageId, -1);
}

// The last int has no next stage for a clear to open: such records are left out, the
// rest of the document is read as usual.
TEST_F(StageManagerTest, StageIdsWithoutANextIdAreLeftOut) {
    installDocument(R"({"data": [{"stageId": 2147483647, "stageName": "end"}, {"stageId": 3, "stageName": "s"}],
        "data_quilo": [{"stageId": 2147483647, "section": [{"sectionId": 1, "section_name": "a"}]},
                       {"stageId": 2147483646, "section": [{"sectionId": 1, "section_name": "b"}]}],
        "data_moji": [{"stageId": 2147483647, "word": "a", "W0": "a"}],
        "data_date": [{"stageId": 2147483647, "age": 1, "clear_score": 1}]})");
    // 2147483646 is the largest id kept, since the id after it, 2147483647, still fits an int. The
    // riddle, word puzzle and date with the last int are gone.
    ASSERT_EQ(stages().stageList.size(), 1u);
    EXPECT_EQ(stages().stageList.front().stageId, 2147483646);
    ASSERT_EQ(stages().storyList.size(), 1u);
    EXPECT_EQ(stages().storyList.front().stageId, 3);
}

// Documents that a server could send: none may crash, each reads as far as it makes sense.
TEST_F(StageManagerTest, MalformedDocumentsReadAsEmptyOrDefaults) {
    const struct {
        const char* name;
        std::string_view document;
        // Counts records, not useful ones: an array element that is not an object still gives a
        // stage of defaults. Four such elements in data_quilo and one in data_date make 5.
        size_t stages;
    } cases[] = {
        {"empty file", "", 0},
        {"not JSON", "{\"data_quilo\": [", 0},
        {"array at the top", "[1, 2, 3]", 0},
        {"arrays of the wrong type", R"({"data": 1, "data_quilo": {"a": 1}, "data_moji": "x", "chara": null})", 0},
        {"elements that are not objects", R"({"data_quilo": [1, "two", null, []], "data_date": [true]})", 5},
        {"fields of the wrong type",
         R"({"data_quilo": [{"stageId": 1, "stageName": 7, "illust": [], "section": [
              {"sectionName": 5}, {"sectionName": "ok", "sectionId": "1", "question": 1, "answer_x": "9",
               "answer_y": 1.5, "answer_w": null, "answer_h": {}}]}],
             "data_moji": [{"stageId": 2, "W0": 1, "W1": "b", "word": []}],
             "data_date": [{"stageId": 3, "charaId": "5", "gender": "f", "section": [
              {"sectionId": [], "type": "1", "text_answer_1": 1, "score1": "2", "score2": 1e40}]}]})",
         3},
        {"text after a zero byte", "{\"data_quilo\": [{\"stageId\": 1}]}\0garbage"sv, 1},
        {"breaks off after whole records", R"({"data": [{"stageId": 1}], "data_quilo": [{"stageId": 2}], )", 0},
        {"two documents", R"({"data_quilo": [{"stageId": 2}]} {})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The conversion keeps the view's full length, so the row with a zero byte really passes
        // the bytes after it; reading stops at that byte and the one stage before it counts. Each
        // install also replaces the previous document, otherwise the counts would add up from row
        // to row.
        installDocument(std::string(c.document));
        EXPECT_EQ(stages().stageList.size(), c.stages);
        // The row that breaks off holds a complete story record before the break, yet nothing of
        // it is kept: a document that does not parse is refused as a whole.
        EXPECT_TRUE(stages().storyList.empty());
    }

    // Index 5 is the row "fields of the wrong type"; it has to follow that row if the table is
    // reordered.
    installDocument(std::string(cases[5].document));
    const StageManager::StageData riddle = stages().getStageData(1);
    EXPECT_TRUE(riddle.stageName.empty());
    EXPECT_TRUE(riddle.illust.empty());
    // The first section's name is the number 5, which reads as empty, so the section is dropped
    // like an unnamed one. The section left is "ok".
    ASSERT_EQ(riddle.sections.size(), 1u);
    // The id was the text "1". Texts are not converted to numbers, so the field keeps its default
    // of 0.
    EXPECT_EQ(riddle.sections[0].sectionId, 0);
    EXPECT_TRUE(riddle.sections[0].question.empty());
    EXPECT_EQ(riddle.sections[0].answerX, 0.0f);
    // The document says 1.5: positions take whole numbers only, and a fraction reads as 0 instead
    // of being rounded.
    EXPECT_EQ(riddle.sections[0].answerY, 0.0f);
    EXPECT_EQ(riddle.sections[0].answerSize, engine::Size());
    // W0 is a number, so it counts as an empty letter and is skipped.
    EXPECT_EQ(strings(stages().getStageData(2).letters), (std::vector<std::string>{"b"}));
    const StageManager::StageData date = stages().getStageData(3);
    // A value of the wrong type gives the same default as a missing one: -1 for charaId, 1 for
    // gender.
    EXPECT_EQ(date.charaId, -1);
    EXPECT_EQ(date.gender, 1);
    ASSERT_EQ(date.dateSections.size(), 1u);
    // The type is the text "1", not the number, so the section does not get the phone picture. The
    // missing character id goes into the path as -1.
    EXPECT_EQ(date.dateSections[0].charaImage(date.charaId), "Common/images/chara/-1/chara.png");
    // The four places remain even when no answer could be read, so answers and scores can still be
    // matched by index.
    EXPECT_EQ(strings(date.dateSections[0].answers), (std::vector<std::string>{"", "", "", ""}));
    // score1 is a text and score2, 1e40, is far beyond the range of int; both become 0.
    EXPECT_EQ(date.dateSections[0].scores, (std::array<int, 4>{0, 0, 0, 0}));
}

// Fields come in any order, with anything between them; only the first member of a name
// counts, as for every other reader of the document.
TEST_F(StageManagerTest, FieldsReadTheSameInAnyOrderAndTheFirstOfARepeatedKeyCounts) {
    installDocument(R"({
      "data_date": [{"section": [{"type": 1, "sectionId": 2}], "charaId": 7, "stageId": 30}],
      "data_moji": [{"W2": "c", "W0": "a", "stageId": 20, "W1": "b", "W0": "x"}],
      "data_quilo": [
        {"section": [{"answer_h": 4, "hint": "h", "sectionName": "n", "sectionId": 5}], "stageId": 10},
        {"x": {"stageId": 99, "section": [{"sectionName": "no"}]}, "stageId": 11, "illust": {"a": [1, {"b": 2}]},
         "stageName": "first", "stageName": "second", "stageId": 12, "stageId\u0000": 13}
      ],
      "data_quilo": [{"stageId": 40}],
      "data": 5,
      "data": [{"stageId": 50}],
      "chara": [{"text": "t", "charaId": "7", "charaId": 7}]
    })");
    std::vector<int> ids;
    for (const auto& stage : stages().stageList) ids.push_back(stage.stageId);
    // Only the first data_quilo list is read, so stage 40 is missing. The kinds stand in reverse
    // in this document, which does not change the order of the list.
    EXPECT_EQ(ids, (std::vector<int>{10, 11, 20, 30})) << "kinds in their order, a repeated list read once";
    EXPECT_TRUE(stages().storyList.empty()) << "the first \"data\" is not a list";

    const StageManager::StageData& riddle = stages().stageList[0];
    ASSERT_EQ(riddle.sections.size(), 1u);
    EXPECT_EQ(riddle.sections[0].hint, "h");
    // Only answer_h was given, so the width stays 0.
    EXPECT_EQ(riddle.sections[0].answerSize, engine::Size(0.0f, 4.0f));
    EXPECT_EQ(riddle.illustPath(context().localize(), riddle.sections[0].sectionId), cacheDir() + "/0_10_5")
        << "the id read after the sections";

    // This record offers 99 inside a nested object, then 11, then 12. The nested id belongs to
    // another object and 12 is a repeat, so the stage is 11.
    const StageManager::StageData& repeated = stages().stageList[1];
    EXPECT_EQ(repeated.stageName, "first");
    EXPECT_TRUE(repeated.illust.empty());
    EXPECT_TRUE(repeated.sections.empty()) << "an unknown key's object is passed over";

    // The keys come as W2, W0, W1 and W0 again. Letters are placed by key, and the second W0 with
    // "x" is ignored.
    EXPECT_EQ(strings(stages().stageList[2].letters), (std::vector<std::string>{"a", "b", "c"}));
    const StageManager::StageData& date = stages().stageList[3];
    ASSERT_EQ(date.dateSections.size(), 1u);
    EXPECT_EQ(date.dateSections[0].charaImage(date.charaId), "Common/images/chara/7/phone.png");
    ASSERT_EQ(stages().charaList.size(), 1u);
    // The first charaId is the text "7". Being unreadable does not let the later, valid 7 take its
    // place.
    EXPECT_EQ(stages().charaList[0].charaId, -1) << "the first charaId is not an integer";
}

// A copy of a record keeps its texts however the content changes after it was taken.
TEST_F(StageManagerTest, CopiesKeepTheirTextsWhenTheContentIsReplaced) {
    installDocument(kDocument);
    // Takes one copy of each kind, with the section taken from another copy, before the content is
    // replaced and then emptied. Texts that only pointed into the old document would not survive
    // these two steps.
    const StageManager::StageData riddle = stages().getStageData(1);
    const StageManager::SectionData cup = riddle.getSectionData(1);
    const StageManager::StageData story = stages().getData(20);
    const StageManager::StageData date = stages().getStageData(4);
    installDocument(R"({"data": [{"stageId": 20, "stageName": "Other", "text": "other"}]})");
    stages().reset();
    EXPECT_EQ(riddle.stageName, "Kitchen");
    EXPECT_EQ(cup.question, "Where?");
    EXPECT_EQ(cup.answerImage, "cup.png");
    EXPECT_EQ(story.answerImg, "page one,page two");
    EXPECT_EQ(strings(date.dateSections[1].answers), (std::vector<std::string>{"x", "y", "z", "w"}));
}

// The brackets are balanced, so only the depth of a million levels stands against this document; a
// reader that calls itself once per level could run out of stack. The outer array has one element,
// which would make a stage of defaults if the document were accepted, so an empty list shows that
// it was refused.
TEST_F(StageManagerTest, DeeplyNestedDocumentIsRefusedWithoutCrashing) {
    installDocument("{\"data_quilo\": " + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}");
    EXPECT_TRUE(stages().stageList.empty());
}

// Only the name is emptied; the record and its other fields are read as usual. A name is dropped
// if it is absolute or has ".." as a whole path part, at the start or further in.
TEST_F(StageManagerTest, ResourceNamesLeavingTheResourceFoldersAreDropped) {
    installDocument(R"({
      "data": [{"stageId": 1, "illust": "../../secret.png"}],
      "data_quilo": [{"stageId": 2, "illust": "/etc/passwd", "section": [
        {"sectionId": 1, "sectionName": "s", "question": "", "answer": "", "answer_image": "a/../../b.png", "hint": ""},
        {"sectionId": 2, "sectionName": "t", "question": "", "answer": "", "answer_image": "https://x.test/a.png", "hint": ""}]}],
      "data_moji": [{"stageId": 3, "illust": "sub/fine..png", "answerImg": "..\\up.png"}],
      "data_date": [{"stageId": 4, "bg": ".."}]
    })");
    EXPECT_TRUE(stages().getData(1).illust.empty());
    const StageManager::StageData riddle = stages().getStageData(2);
    EXPECT_TRUE(riddle.illust.empty());
    EXPECT_TRUE(riddle.getSectionData(1).answerImage.empty());
    // A full web address is kept for an answer image, although it is no name inside the resource
    // folders.
    EXPECT_EQ(riddle.getSectionData(2).answerImage, "https://x.test/a.png");
    // Two dots within a file name are not a step to the parent folder, so this name stays.
    EXPECT_EQ(stages().getStageData(3).illust, "sub/fine..png");
    // A backslash separates path parts just as a slash does, so this name also leads upwards.
    EXPECT_TRUE(stages().getStageData(3).answerImg.empty());
    EXPECT_TRUE(stages().getStageData(4).illust.empty());
}

// Progress ----------------------------------------------------------------------------------

constexpr const char* kProgressDocument = R"({
  "data": [{"stageId": 7, "stageName": "story"}],
  "data_quilo": [
    {"stageId": 1, "section": [{"sectionId": 1, "sectionName": "a", "question": "", "answer": "", "answer_image": "", "hint": ""},
                               {"sectionId": 2, "sectionName": "b", "question": "", "answer": "", "answer_image": "", "hint": ""}]},
    {"stageId": 2, "section": [{"sectionId": 1, "sectionName": "c", "question": "", "answer": "", "answer_image": "", "hint": ""}]},
    {"stageId": 3, "section": []}
  ],
  "data_moji": [{"stageId": 4}],
  "data_date": [{"stageId": 5, "section": [{"sectionId": 1}, {"sectionId": 2}]}]
})";

// A riddle is Cleared when all its sections are, Playable when at least one is playable or
// cleared, and Locked otherwise. With no section to hold it back, stage 3 is Cleared from the
// start. Other stages go by section 1 alone, and so does id 7, which is only a story.
TEST_F(StageManagerTest, StageStatusFollowsTheStoredSections) {
    installDocument(kProgressDocument);
    const struct {
        const char* name;
        int stageId;
        std::vector<std::pair<int, int>> writes;  // section, stored value
        StageManager::StageStatus expected;
    } cases[] = {
        {"untouched riddle", 1, {}, StageManager::Locked},
        {"one playable section", 1, {{1, StageManager::Playable}}, StageManager::Playable},
        {"only the second cleared", 1, {{2, StageManager::Cleared}}, StageManager::Playable},
        {"all cleared", 1, {{1, StageManager::Cleared}, {2, StageManager::Cleared}}, StageManager::Cleared},
        {"riddle without sections", 3, {}, StageManager::Cleared},
        {"word puzzle reads section 1", 4, {{1, StageManager::Playable}}, StageManager::Playable},
        {"date reads section 1 only", 5, {{2, StageManager::Cleared}}, StageManager::Locked},
        {"story stage cleared", 7, {{1, StageManager::Cleared}}, StageManager::Cleared},
        {"unknown value reads locked", 6, {{1, 5}}, StageManager::Locked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored values outlive a row, and four rows use stage 1. Without locking both sections
        // first, a row would see what the one before it wrote.
        for (int section = 1; section <= 2; ++section) context().stageManager().setSectionStatus(c.stageId, section, StageManager::Locked);
        for (const auto& [section, value] : c.writes) {
            // Writes straight to the store instead of through setSectionStatus, so that the last
            // row can store 5, which is not one of the statuses.
            engine::SettingsStore::getInstance()->setIntegerForKey(StageManager::sectionStatusKey(c.stageId, section), value);
        }
        EXPECT_EQ(stages().getStageStatus(c.stageId), c.expected);
    }
    // Spells the key out, because saved progress is found again only while this format stays the
    // same. The value comes from the "all cleared" row, the last one to touch stage 1; the
    // fallback -1 would show a missing key.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("StageStatus1-2", -1), StageManager::Cleared);
    EXPECT_EQ(context().stageManager().getSectionStatus(99, 1), StageManager::Locked);
}

// Three sections count here: two in stage 1 and one in stage 2. Stage 3 has none, and the word
// puzzle and date cleared first must not show in the result.
TEST_F(StageManagerTest, StageCountCountsPictureRiddleSectionsOnly) {
    installDocument(kProgressDocument);
    context().stageManager().setSectionStatus(4, 1, StageManager::Cleared);
    context().stageManager().setSectionStatus(5, 1, StageManager::Cleared);
    EXPECT_EQ(stages().getStageCount(StageManager::Locked), 3);
    EXPECT_EQ(stages().getStageCount(StageManager::Cleared), 0);
    context().stageManager().setSectionStatus(1, 2, StageManager::Cleared);
    context().stageManager().setSectionStatus(2, 1, StageManager::Playable);
    // Each section is counted under its own status, not that of its stage: 1-1 is locked, 2-1
    // playable and 1-2 cleared, which again makes 3.
    EXPECT_EQ(stages().getStageCount(StageManager::Locked), 1);
    EXPECT_EQ(stages().getStageCount(StageManager::Playable), 1);
    EXPECT_EQ(stages().getStageCount(StageManager::Cleared), 1);
}

// The argument is a number of sections, counted across stages from the start of the list. Zero and
// negative numbers clear nothing.
TEST_F(StageManagerTest, DebugClearStageClearsTheFirstSectionsInListOrder) {
    installDocument(kProgressDocument);
    stages().debug_clearStage(0);
    stages().debug_clearStage(-3);
    EXPECT_EQ(stages().getStageCount(StageManager::Cleared), 0);

    // Two sections use up stage 1 exactly, so stage 2 must stay locked.
    stages().debug_clearStage(2);
    EXPECT_EQ(context().stageManager().getSectionStatus(1, 1), StageManager::Cleared);
    EXPECT_EQ(context().stageManager().getSectionStatus(1, 2), StageManager::Cleared);
    EXPECT_EQ(context().stageManager().getSectionStatus(2, 1), StageManager::Locked);

    // More than there are is allowed: clearing ends with the list, after the three riddle
    // sections.
    stages().debug_clearStage(100);
    EXPECT_EQ(stages().getStageCount(StageManager::Cleared), 3);
    EXPECT_EQ(context().stageManager().getSectionStatus(4, 1), StageManager::Locked) << "word puzzles are passed over";
    EXPECT_EQ(context().stageManager().getSectionStatus(5, 1), StageManager::Locked) << "dates are passed over";
}

}  // namespace
}  // namespace vornik::test
