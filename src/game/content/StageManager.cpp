#include "game/content/StageManager.h"

#include <array>
#include <charconv>
#include <limits>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"
#include "game/content/StorageManager.h"
#include "game/text/Localize.h"

namespace game {

namespace {

constexpr int kPictureRiddle = 0;
constexpr int kWordPuzzle = 1;
constexpr int kDate = 2;
// Every stage shares one group: the document has no group key, and the number must stay the
// same for a stage on every run because cache file names and first-play keys carry it.
constexpr int kGroupId = 0;
constexpr int kLetterKeys = 14;
constexpr int kDateChoices = 4;

std::string cacheDirectory() {
    return StorageManager::getFilePath() + Localize::getString("app_key");
}

std::string stageImagePath(const std::string& cacheDir, const StageManager::StageData& stage) {
    return fmt::format("{}/{}_{}", cacheDir, stage.groupId, stage.stageId);
}

// "<stage image path>_<section>", built in one allocation: a long stage list has tens of
// thousands of sections.
std::string sectionImagePath(const std::string& imageDir, int sectionId) {
    char number[std::numeric_limits<int>::digits10 + 3];
    const std::string_view digits(number, std::to_chars(number, number + sizeof number, sectionId).ptr);
    std::string path;
    path.reserve(imageDir.size() + 1 + digits.size());
    path.append(imageDir);
    path.push_back('_');
    path.append(digits);
    return path;
}

std::string charaImagePath(int sectionType, int charaId) {
    return sectionType == 1 ? fmt::format("Common/images/chara/{}/phone.png", charaId)
                            : fmt::format("Common/images/chara/{}/chara.png", charaId);
}

// The keys of each kind of record, in the order the server writes them (any order reads
// the same, this one reads fastest), and their positions in the lists.

enum PictureStageKey { kPictureStageId, kPictureStageName, kPictureIllust, kPictureSections, kPictureStageKeys };
constexpr auto kPictureStageKeyNames = std::to_array<std::string_view>({"stageId", "stageName", "illust", "section"});
static_assert(kPictureStageKeyNames.size() == kPictureStageKeys);

enum SectionKey {
    kSectionId, kSectionName, kSectionQuestion, kSectionAnswer, kSectionAnswerImage, kSectionHint,
    kSectionAnswerX, kSectionAnswerY, kSectionAnswerW, kSectionAnswerH, kSectionKeys
};
constexpr auto kSectionKeyNames = std::to_array<std::string_view>({"sectionId", "sectionName", "question", "answer",
                                                                   "answer_image", "hint", "answer_x", "answer_y",
                                                                   "answer_w", "answer_h"});
static_assert(kSectionKeyNames.size() == kSectionKeys);

// The letter keys "W0".."W13" come last and in order, so kWordLetter + i is "W<i>".
enum WordStageKey {
    kWordStageId, kWordStageName, kWordIllust, kWordQuestion, kWordAnswer, kWordAnswerImg, kWordHint, kWordWord,
    kWordLetter, kWordStageKeys = kWordLetter + kLetterKeys
};
constexpr auto kWordStageKeyNames = std::to_array<std::string_view>(
    {"stageId", "stageName", "illust", "question", "answer", "answerImg", "hint", "word", "W0", "W1", "W2", "W3",
     "W4", "W5", "W6", "W7", "W8", "W9", "W10", "W11", "W12", "W13"});
static_assert(kWordStageKeyNames.size() == kWordStageKeys);

enum DateStageKey {
    kDateStageId, kDateCharaId, kDateName, kDateFirstOpen, kDateProfile, kDateGender, kDateAge, kDateBg,
    kDateClearScore, kDateSections, kDateStageKeys
};
constexpr auto kDateStageKeyNames = std::to_array<std::string_view>(
    {"stageId", "charaId", "name", "first_open", "profile", "gender", "age", "bg", "clear_score", "section"});
static_assert(kDateStageKeyNames.size() == kDateStageKeys);

// The choices come as "text_answer_1".."text_answer_4" and "score1".."score4".
enum DateQuestionKey {
    kQuestionId, kQuestionType, kQuestionText, kQuestionAnswer, kQuestionScore = kQuestionAnswer + kDateChoices,
    kDateQuestionKeys = kQuestionScore + kDateChoices
};
constexpr auto kDateQuestionKeyNames = std::to_array<std::string_view>(
    {"sectionId", "type", "text_question", "text_answer_1", "text_answer_2", "text_answer_3", "text_answer_4",
     "score1", "score2", "score3", "score4"});
static_assert(kDateQuestionKeyNames.size() == kDateQuestionKeys);

// "StageStatus<stage>-<section>", written by hand: the status pass of a long stage list
// builds thousands of keys per frame.
void appendStatusKey(std::string& key, int stageId, int sectionId) {
    char number[std::numeric_limits<int>::digits10 + 3];
    key.append("StageStatus");
    key.append(number, std::to_chars(number, number + sizeof number, stageId).ptr);
    key.push_back('-');
    key.append(number, std::to_chars(number, number + sizeof number, sectionId).ptr);
}

// The key built in one reused buffer: the status pass of the stage list reads thousands of
// keys and must not allocate for each.
const std::string& statusKey(int stageId, int sectionId) {
    static std::string key;
    key.clear();
    appendStatusKey(key, stageId, sectionId);
    return key;
}

// Clearing a stage opens the one with the next id, and a story page leads to it: a stage
// whose id has no next one would make that step overflow, so such a record is left out.
bool leavesRoomForNextStage(int stageId) {
    if (stageId < std::numeric_limits<int>::max()) return true;
    engine::log("content: stage id {} leaves no room for a next stage; record ignored", stageId);
    return false;
}

StageManager::StageData freshStage(int stageType) {
    StageManager::StageData stage;
    stage.stageType = stageType;
    stage.groupId = kGroupId;
    return stage;
}

}  // namespace

StageManager* StageManager::getInstance() {
    static StageManager instance;
    return &instance;
}

void StageManager::reset() {
    stageList.clear();
    storyList.clear();
    charaList.clear();
    stageIndex_.clear();
    storyIndex_.clear();
}

// Content ---------------------------------------------------------------------------------

void StageManager::initialize() { initStageData(); }

bool StageManager::holdsStages(const rapidjson::Value& document) {
    for (const char* list : {"data", "data_quilo", "data_moji", "data_date"}) {
        const rapidjson::Value* stages = json::member(document, list);
        if (stages != nullptr && stages->IsArray() && !stages->Empty()) return true;
    }
    return false;
}

void StageManager::initStageData() {
    const std::string path = StorageManager::getFilePath() + kContentFileName;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    // The tree grows in RapidJSON's own chunks: every chunk of a pool has the size of its
    // first, so a first chunk the size of the text would leave most of a second one unused.
    rapidjson::Document document;
    (void)JsonDocument::parseInPlace(text, document);
    const std::string cacheDir = cacheDirectory();

    // Records are read straight into their place in the lists, and taken out again when
    // they turn out unusable.
    const rapidjson::Value* stories = json::member(document, "data");
    storyList.reserve(storyList.size() + json::elementCount(stories));
    json::forEachElement(stories, [&](const rapidjson::Value& object) {
        StoryData& story = storyList.emplace_back();
        json::readOptionalInt(object, "stageId", story.stageId);
        json::readOptionalString(object, "stageName", story.stageName);
        json::readOptionalString(object, "text", story.text);
        json::readOptionalResourceName(object, "illust", story.illust);
        if (!leavesRoomForNextStage(story.stageId)) storyList.pop_back();
    });

    const rapidjson::Value* pictureStages = json::member(document, "data_quilo");
    const rapidjson::Value* wordStages = json::member(document, "data_moji");
    const rapidjson::Value* dateStages = json::member(document, "data_date");
    stageList.reserve(stageList.size() + json::elementCount(pictureStages) + json::elementCount(wordStages) +
                      json::elementCount(dateStages));
    const auto readStages = [&](const rapidjson::Value* records, int stageType,
                                void (*parse)(const rapidjson::Value&, const std::string&, StageData&)) {
        json::forEachElement(records, [&](const rapidjson::Value& object) {
            StageData& stage = stageList.emplace_back(freshStage(stageType));
            parse(object, cacheDir, stage);
            if (!leavesRoomForNextStage(stage.stageId)) stageList.pop_back();
        });
    };
    readStages(pictureStages, kPictureRiddle, &StageManager::parsePictureStage);
    readStages(wordStages, kWordPuzzle, &StageManager::parseWordStage);
    readStages(dateStages, kDate, &StageManager::parseDateStage);

    json::forEachElement(document, "chara", [&](const rapidjson::Value& object) {
        CharaData chara;
        json::readOptionalInt(object, "charaId", chara.charaId);
        json::readOptionalString(object, "text", chara.text);
        charaList.push_back(std::move(chara));
    });
}

void StageManager::parsePictureStage(const rapidjson::Value& object, const std::string& cacheDir, StageData& stage) {
    const json::Members fields(object, kPictureStageKeyNames);
    json::readOptionalInt(fields[kPictureStageId], stage.stageId);
    json::readOptionalString(fields[kPictureStageName], stage.stageName);
    json::readOptionalResourceName(fields[kPictureIllust], "illust", stage.illust);
    stage.imageDir = stageImagePath(cacheDir, stage);
    parseSectionData(stage, fields[kPictureSections]);
}

void StageManager::parseWordStage(const rapidjson::Value& object, const std::string& cacheDir, StageData& stage) {
    const json::Members fields(object, kWordStageKeyNames);
    json::readOptionalInt(fields[kWordStageId], stage.stageId);
    json::readOptionalString(fields[kWordStageName], stage.stageName);
    json::readOptionalResourceName(fields[kWordIllust], "illust", stage.illust);
    stage.question = json::requiredString(fields[kWordQuestion]);
    stage.answer = json::requiredString(fields[kWordAnswer]);
    stage.answerImg = json::requiredResourceName(fields[kWordAnswerImg], "answerImg");
    stage.hint = json::requiredString(fields[kWordHint]);
    stage.word = json::requiredString(fields[kWordWord]);
    for (int i = 0; i < kLetterKeys; ++i) {
        std::string letter = json::requiredString(fields[kWordLetter + i]);
        if (!letter.empty()) stage.letters.push_back(std::move(letter));
    }
    stage.imageDir = stageImagePath(cacheDir, stage);
}

void StageManager::parseDateStage(const rapidjson::Value& object, const std::string& cacheDir, StageData& stage) {
    const json::Members fields(object, kDateStageKeyNames);
    json::readOptionalInt(fields[kDateStageId], stage.stageId);
    json::readOptionalInt(fields[kDateCharaId], stage.charaId);
    json::readOptionalString(fields[kDateName], stage.stageName);
    stage.firstOpen = json::plainInt(fields[kDateFirstOpen]) == 1;
    json::readOptionalString(fields[kDateProfile], stage.profile);
    json::readOptionalInt(fields[kDateGender], stage.gender);
    json::readOptionalInt(fields[kDateAge], stage.age);
    json::readOptionalResourceName(fields[kDateBg], "bg", stage.illust);
    json::readOptionalInt(fields[kDateClearScore], stage.clearScore);
    stage.imageDir = stageImagePath(cacheDir, stage);
    parseSectionDateData(fields[kDateSections], stage.charaId, stage.dateSections);
}

void StageManager::parseSectionData(StageData& stage, const rapidjson::Value* elements) {
    std::vector<SectionData>& sections = stage.sections;
    sections.reserve(json::elementCount(elements));
    json::forEachElement(elements, [&](const rapidjson::Value& element) {
        const json::Members fields(element, kSectionKeyNames);
        std::string name = json::requiredString(fields[kSectionName]);
        if (name.empty()) return;
        SectionData& section = sections.emplace_back();
        section.sectionName = std::move(name);
        section.sectionId = json::plainInt(fields[kSectionId]);
        section.question = json::requiredString(fields[kSectionQuestion]);
        section.answer = json::requiredString(fields[kSectionAnswer]);
        section.answerImage = json::requiredResourceName(fields[kSectionAnswerImage], "answer_image");
        section.hint = json::requiredString(fields[kSectionHint]);
        section.answerX = static_cast<float>(json::plainInt(fields[kSectionAnswerX]));
        section.answerY = static_cast<float>(json::plainInt(fields[kSectionAnswerY]));
        section.answerSize = engine::Size(static_cast<float>(json::plainInt(fields[kSectionAnswerW])),
                                          static_cast<float>(json::plainInt(fields[kSectionAnswerH])));
        section.illustPath = sectionImagePath(stage.imageDir, section.sectionId);
    });
}

void StageManager::parseSectionDateData(const rapidjson::Value* elements, int charaId,
                                        std::vector<SectionData>& questions) {
    questions.reserve(json::elementCount(elements));
    json::forEachElement(elements, [&](const rapidjson::Value& element) {
        const json::Members fields(element, kDateQuestionKeyNames);
        SectionData& question = questions.emplace_back();
        question.sectionId = json::plainInt(fields[kQuestionId]);
        question.sectionType = json::plainInt(fields[kQuestionType]);
        question.charaImage = charaImagePath(question.sectionType, charaId);
        question.textQuestion = json::requiredString(fields[kQuestionText]);
        question.answers.reserve(kDateChoices);
        question.scores.reserve(kDateChoices);
        for (int i = 0; i < kDateChoices; ++i) {
            question.answers.push_back(json::requiredString(fields[kQuestionAnswer + i]));
            question.scores.push_back(json::plainInt(fields[kQuestionScore + i]));
        }
    });
}

StageManager::SectionData StageManager::StageData::getSectionData(int sectionId) const {
    for (const SectionData& section : sections) {
        if (section.sectionId == sectionId) return section;
    }
    return SectionData();
}

void StageManager::IdIndex::clear() {
    positions_.clear();
    indexedData_ = nullptr;
    indexedSize_ = 0;
}

template <class Record>
void StageManager::IdIndex::rebuild(const std::vector<Record>& list) {
    positions_.clear();
    positions_.reserve(list.size());
    // Later records overwrite earlier ones: the last of each id is the one found.
    for (size_t i = 0; i < list.size(); ++i) positions_[list[i].stageId] = i;
    indexedData_ = list.data();
    indexedSize_ = list.size();
}

template <class Record>
const Record* StageManager::IdIndex::find(const std::vector<Record>& list, int stageId) {
    if (indexedData_ != list.data() || indexedSize_ != list.size()) rebuild(list);
    auto found = positions_.find(stageId);
    if (found != positions_.end() && list[found->second].stageId != stageId) {
        rebuild(list);
        found = positions_.find(stageId);
    }
    return found != positions_.end() ? &list[found->second] : nullptr;
}

const StageManager::StageData* StageManager::findStage(int stageId) const { return stageIndex_.find(stageList, stageId); }

const StageManager::StoryData* StageManager::findStory(int stageId) const { return storyIndex_.find(storyList, stageId); }

StageManager::StageData StageManager::getStageData(int stageId) const {
    const StageData* stage = findStage(stageId);
    return stage != nullptr ? *stage : StageData();
}

StageManager::StageData StageManager::getData(int stageId) const {
    const StoryData* story = findStory(stageId);
    if (story == nullptr) return StageData();
    StageData record = freshStage(kPictureRiddle);
    record.stageId = story->stageId;
    record.stageName = story->stageName;
    record.answerImg = story->text;
    record.illust = story->illust;
    return record;
}

int StageManager::getAllStageCount() const {
    int count = 0;
    for (const StageData& stage : stageList) count += static_cast<int>(stage.sections.size());
    return count;
}

std::string StageManager::getCharaText(int charaId) const {
    for (const CharaData& chara : charaList) {
        if (chara.charaId == charaId) return chara.text;
    }
    return {};
}

// Progress --------------------------------------------------------------------------------

std::string StageManager::sectionStatusKey(int stageId, int sectionId) {
    std::string key;
    appendStatusKey(key, stageId, sectionId);
    return key;
}

int StageManager::getSectionStatus(int stageId, int sectionId) {
    return engine::SettingsStore::getInstance()->getIntegerForKey(statusKey(stageId, sectionId), Locked);
}

void StageManager::setSectionStatus(int stageId, int sectionId, StageStatus status) {
    engine::SettingsStore::getInstance()->setIntegerForKey(statusKey(stageId, sectionId), status);
}

StageManager::StageStatus StageManager::getStageStatus(int stageId) const {
    const StageData* stage = findStage(stageId);
    if (stage == nullptr || stage->stageType != kPictureRiddle) {
        switch (getSectionStatus(stageId, 1)) {
        case Playable:
            return Playable;
        case Cleared:
            return Cleared;
        default:
            return Locked;
        }
    }
    bool any = false;
    size_t cleared = 0;
    for (const SectionData& section : stage->sections) {
        const int status = getSectionStatus(stageId, section.sectionId);
        any = any || status != Locked;
        if (status == Cleared) ++cleared;
    }
    if (cleared == stage->sections.size()) return Cleared;
    return any ? Playable : Locked;
}

int StageManager::getStageCount(StageStatus status) const {
    int count = 0;
    for (const StageData& stage : stageList) {
        for (const SectionData& section : stage.sections) {
            if (getSectionStatus(stage.stageId, section.sectionId) == status) ++count;
        }
    }
    return count;
}

void StageManager::debug_clearStage(int count) {
    int written = 0;
    for (const StageData& stage : stageList) {
        for (const SectionData& section : stage.sections) {
            if (written >= count) return;
            setSectionStatus(stage.stageId, section.sectionId, Cleared);
            ++written;
        }
    }
}

}  // namespace game
