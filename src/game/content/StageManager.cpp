#include "content/StageManager.h"

#include <array>
#include <charconv>
#include <limits>
#include <iterator>

#include <fmt/format.h>

#include "content/JsonDocument.h"
#include "content/JsonFields.h"
#include "content/StorageManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "text/Localize.h"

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

std::string charaImagePath(int sectionType, int charaId) {
    return sectionType == 1 ? fmt::format("Common/images/chara/{}/phone.png", charaId)
                            : fmt::format("Common/images/chara/{}/chara.png", charaId);
}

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
    index_.clear();
    indexedData_ = nullptr;
    indexedSize_ = 0;
}

// Content ---------------------------------------------------------------------------------

void StageManager::initialize() { initStageData(); }

void StageManager::initStageData() {
    const std::string path = StorageManager::getFilePath() + kContentFileName;
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    (void)JsonDocument::parseInPlace(text, document);
    const std::string cacheDir = cacheDirectory();

    json::forEachElement(document, "data", [&](const rapidjson::Value& object) {
        StageData story;
        story.groupId = kGroupId;
        json::readOptionalInt(object, "stageId", story.stageId);
        json::readOptionalString(object, "stageName", story.stageName);
        json::readOptionalString(object, "text", story.answerImg);
        json::readOptionalResourceName(object, "illust", story.illust);
        storyList.push_back(std::move(story));
    });

    json::forEachElement(document, "data_quilo", [&](const rapidjson::Value& object) {
        StageData stage = freshStage(kPictureRiddle);
        json::readOptionalInt(object, "stageId", stage.stageId);
        json::readOptionalString(object, "stageName", stage.stageName);
        json::readOptionalResourceName(object, "illust", stage.illust);
        stage.imageDir = stageImagePath(cacheDir, stage);
        stage.sections = parseSectionData(stage, object);
        stageList.push_back(std::move(stage));
    });

    static const auto letterKeys = [] {
        std::array<std::string, kLetterKeys> keys;
        for (int i = 0; i < kLetterKeys; ++i) keys[i] = fmt::format("W{}", i);
        return keys;
    }();
    json::forEachElement(document, "data_moji", [&](const rapidjson::Value& object) {
        StageData stage = freshStage(kWordPuzzle);
        json::readOptionalInt(object, "stageId", stage.stageId);
        json::readOptionalString(object, "stageName", stage.stageName);
        json::readOptionalResourceName(object, "illust", stage.illust);
        stage.question = json::requiredString(object, "question");
        stage.answer = json::requiredString(object, "answer");
        stage.answerImg = json::requiredResourceName(object, "answerImg");
        stage.hint = json::requiredString(object, "hint");
        stage.word = json::requiredString(object, "word");
        for (const std::string& key : letterKeys) {
            std::string letter = json::requiredString(object, key.c_str());
            if (!letter.empty()) stage.letters.push_back(std::move(letter));
        }
        stage.imageDir = stageImagePath(cacheDir, stage);
        stageList.push_back(std::move(stage));
    });

    json::forEachElement(document, "data_date", [&](const rapidjson::Value& object) {
        StageData stage = freshStage(kDate);
        json::readOptionalInt(object, "stageId", stage.stageId);
        json::readOptionalInt(object, "charaId", stage.charaId);
        json::readOptionalString(object, "name", stage.stageName);
        int firstOpen = 0;
        json::readOptionalInt(object, "first_open", firstOpen);
        stage.firstOpen = firstOpen == 1;
        json::readOptionalString(object, "profile", stage.profile);
        json::readOptionalInt(object, "gender", stage.gender);
        json::readOptionalInt(object, "age", stage.age);
        json::readOptionalResourceName(object, "bg", stage.illust);
        json::readOptionalInt(object, "clear_score", stage.clearScore);
        stage.imageDir = stageImagePath(cacheDir, stage);
        stage.dateSections = parseSectionDateData(object, stage.charaId);
        stageList.push_back(std::move(stage));
    });

    json::forEachElement(document, "chara", [&](const rapidjson::Value& object) {
        CharaData chara;
        json::readOptionalInt(object, "charaId", chara.charaId);
        json::readOptionalString(object, "text", chara.text);
        charaList.push_back(std::move(chara));
    });
}

std::vector<StageManager::SectionData> StageManager::parseSectionData(const StageData& stage,
                                                                      const rapidjson::Value& object) {
    std::vector<SectionData> sections;
    const std::string cacheDir = stage.imageDir.substr(0, stage.imageDir.rfind('/'));
    json::forEachElement(object, "section", [&](const rapidjson::Value& element) {
        std::string name = json::requiredString(element, "sectionName");
        if (name.empty()) return;
        SectionData section;
        section.sectionName = std::move(name);
        section.sectionId = json::plainInt(element, "sectionId");
        section.question = json::requiredString(element, "question");
        section.answer = json::requiredString(element, "answer");
        section.answerImage = json::requiredResourceName(element, "answer_image");
        section.hint = json::requiredString(element, "hint");
        section.answerX = static_cast<float>(json::plainInt(element, "answer_x"));
        section.answerY = static_cast<float>(json::plainInt(element, "answer_y"));
        section.answerSize = engine::Size(static_cast<float>(json::plainInt(element, "answer_w")),
                                          static_cast<float>(json::plainInt(element, "answer_h")));
        section.illustPath = fmt::format("{}/{}_{}_{}", cacheDir, stage.groupId, stage.stageId, section.sectionId);
        sections.push_back(std::move(section));
    });
    return sections;
}

std::vector<StageManager::SectionData> StageManager::parseSectionDateData(const rapidjson::Value& object,
                                                                          int charaId) {
    static const auto choiceKeys = [] {
        std::array<std::pair<std::string, std::string>, kDateChoices> keys;
        for (int i = 0; i < kDateChoices; ++i) {
            keys[i] = {fmt::format("text_answer_{}", i + 1), fmt::format("score{}", i + 1)};
        }
        return keys;
    }();
    std::vector<SectionData> questions;
    json::forEachElement(object, "section", [&](const rapidjson::Value& element) {
        SectionData question;
        question.sectionId = json::plainInt(element, "sectionId");
        question.sectionType = json::plainInt(element, "type");
        question.charaImage = charaImagePath(question.sectionType, charaId);
        question.textQuestion = json::requiredString(element, "text_question");
        for (const auto& [answerKey, scoreKey] : choiceKeys) {
            question.answers.push_back(json::requiredString(element, answerKey.c_str()));
            question.scores.push_back(json::plainInt(element, scoreKey.c_str()));
        }
        questions.push_back(std::move(question));
    });
    return questions;
}

StageManager::SectionData StageManager::StageData::getSectionData(int sectionId) const {
    for (const SectionData& section : sections) {
        if (section.sectionId == sectionId) return section;
    }
    return SectionData();
}

const std::unordered_map<int, size_t>& StageManager::stageIndex() const {
    if (indexedData_ != stageList.data() || indexedSize_ != stageList.size()) {
        index_.clear();
        for (size_t i = 0; i < stageList.size(); ++i) index_[stageList[i].stageId] = i;
        indexedData_ = stageList.data();
        indexedSize_ = stageList.size();
    }
    return index_;
}

const StageManager::StageData* StageManager::findStage(int stageId) const {
    const auto& index = stageIndex();
    const auto found = index.find(stageId);
    if (found != index.end() && stageList[found->second].stageId == stageId) return &stageList[found->second];
    // The list was edited in place since the index was built: fall back to a scan.
    for (auto it = stageList.rbegin(); it != stageList.rend(); ++it) {
        if (it->stageId == stageId) return &*it;
    }
    return nullptr;
}

StageManager::StageData StageManager::getStageData(int stageId) const {
    const StageData* stage = findStage(stageId);
    return stage != nullptr ? *stage : StageData();
}

StageManager::StageData StageManager::getData(int stageId) const {
    for (auto it = storyList.rbegin(); it != storyList.rend(); ++it) {
        if (it->stageId == stageId) return *it;
    }
    return StageData();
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
