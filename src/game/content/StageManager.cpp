/*
 * Keeps the stage, story and character records and works out the progress stored for them. Records
 * come in through initialize, either from content put aside by keepLaunchContent or from the
 * content file. Lookups by stage id go through indexes built on the first search, so code that
 * changes the lists clears them and the next search rebuilds them. Section statuses live in the
 * context's settings under a key made of both ids, and a stage's own status is worked out from
 * them on each request.
 */
#include "game/content/StageManager.h"

#include <utility>

#include <charconv>
#include <limits>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "game/content/ContentReader.h"
#include "game/content/JsonFields.h"
#include "game/content/JsonDocument.h"
#include "game/content/StorageManager.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"

namespace game {

namespace {

void appendNumber(std::string& text, int number) {
    // With a 32-bit int, digits10 is 9 and the buffer has 12 bytes, enough for the 11 characters
    // of -2147483648. to_chars writes no closing zero, so the end it returns bounds the append.
    char digits[std::numeric_limits<int>::digits10 + 3];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// "StageStatus<stage>-<section>", written by hand: the status pass of a long stage list
// builds thousands of keys per frame.
void appendStatusKey(std::string& key, int stageId, int sectionId) {
    key.append("StageStatus");
    appendNumber(key, stageId);
    // The dash keeps ids apart: without it, stage 1 section 12 and stage 11 section 2 would share
    // a key.
    key.push_back('-');
    appendNumber(key, sectionId);
}

// Moves the records behind those already in the list, or hands over the whole buffer when the list
// is empty. The order is kept, which matters because the last record of an id is the one found.
template <class Record>
void appendRecords(std::vector<Record>& list, std::vector<Record>& records) {
    if (list.empty()) {
        list = std::move(records);
        return;
    }
    list.insert(list.end(), std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
}

}  // namespace

StageManager* StageManager::getInstance() { return &GameContext::current()->stageManager(); }

// Rebuilds the key in one shared buffer to spare an allocation per lookup. The reference holds the
// key only until the next call, so a caller that keeps it needs sectionStatusKey.
const std::string& StageManager::statusKey(int stageId, int sectionId) const {
    statusKey_.clear();
    appendStatusKey(statusKey_, stageId, sectionId);
    return statusKey_;
}

// Also drops launch content not yet taken by initialize. The stored statuses stay in the settings.
void StageManager::reset() {
    launchContent_.reset();
    stages_.clear();
    stories_.clear();
    charas_.clear();
    stageIndex_.clear();
    storyIndex_.clear();
}

void StageManager::addStage(StageData stage) {
    stages_.push_back(std::move(stage));
    stageIndex_.clear();
}

// Content ---------------------------------------------------------------------------------

void StageManager::initialize() {
    if (!launchContent_) {
        initStageData();
        return;
    }
    // Taking the pointer leaves launchContent_ null, so the kept content is used once and a later
    // initialize reads the file.
    const std::unique_ptr<LaunchContent> content = std::move(launchContent_);
    appendRecords(stories_, content->stories);
    appendRecords(stages_, content->stages);
    appendRecords(charas_, content->charas);
    stageIndex_.clear();
    storyIndex_.clear();
}

void StageManager::keepLaunchContent(ContentReader* readWhole) {
    launchContent_ = std::make_unique<LaunchContent>();
    // With a null reader the content stays empty but is still kept, so initialize adds nothing and
    // does not read the file.
    if (readWhole != nullptr) readWhole->appendTo(launchContent_->stories, launchContent_->stages, launchContent_->charas);
}

bool StageManager::holdsStages(const rapidjson::Value& document) {
    for (const char* list : {"data", "data_quilo", "data_moji", "data_date"}) {
        const rapidjson::Value* stages = json::member(document, list);
        if (stages != nullptr && stages->IsArray() && !stages->Empty()) return true;
    }
    return false;
}

void StageManager::initStageData() {
    const std::string path = StorageManager::getFilePath() + kContentFileName;
    // The records' texts point into the document's text, parsed in place and kept alive by them.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    ContentText::Source text(files->getStringFromFile(path, JsonDocument::kMaxBytes));
    ContentReader reader(text);
    // A document that breaks off or is refused adds nothing, not the records before the fault;
    // the file is read again only to say where it went wrong.
    const JsonDocument::Origin origin{kContentFileName, [&] { return files->getStringFromFile(path, JsonDocument::kMaxBytes); }};
    if (!reader.read(origin)) return;
    reader.appendTo(stories_, stages_, charas_);
    stageIndex_.clear();
    storyIndex_.clear();
}

// Returns a copy of the first section with this id, or a default record when there is none.
StageManager::SectionData StageManager::StageData::getSectionData(int sectionId) const {
    for (const SectionData& section : sections) {
        if (section.sectionId == sectionId) return section;
    }
    return SectionData();
}

std::string StageManager::StageData::imageDir(Localize& strings) const {
    std::string path = StorageManager::getCachePath(strings);
    path.push_back('/');
    appendNumber(path, groupId);
    path.push_back('_');
    appendNumber(path, stageId);
    return path;
}

// Adds to the name of imageDir rather than going inside it: group 3, stage 12, section 2 ends in
// "/3_12_2", next to "/3_12".
std::string StageManager::StageData::illustPath(Localize& strings, int sectionId) const {
    std::string path = imageDir(strings);
    path.push_back('_');
    appendNumber(path, sectionId);
    return path;
}

std::string StageManager::SectionData::charaImage(int charaId) const {
    std::string path = "Common/images/chara/";
    appendNumber(path, charaId);
    path.append(sectionType == 1 ? "/phone.png" : "/chara.png");
    return path;
}

void StageManager::IdIndex::clear() {
    positions_.clear();
    // Without this the next find would search the emptied map and miss every id.
    built_ = false;
}

// Stores positions, not pointers, so they are right only for the list they were built from,
// unchanged since. The returned pointer goes stale when that list grows or is cleared.
template <class Record>
const Record* StageManager::IdIndex::find(const std::vector<Record>& list, int stageId) {
    if (!built_) {
        positions_.reserve(list.size());
        // Later records overwrite earlier ones: the last of each id is the one found.
        for (size_t i = 0; i < list.size(); ++i) positions_[list[i].stageId] = i;
        built_ = true;
    }
    auto found = positions_.find(stageId);
    return found != positions_.end() ? &list[found->second] : nullptr;
}

const StageManager::StageData* StageManager::findStage(int stageId) const { return stageIndex_.find(stageList, stageId); }

const StageManager::StoryData* StageManager::findStory(int stageId) const { return storyIndex_.find(storyList, stageId); }

StageManager::StageData StageManager::getStageData(int stageId) const {
    const StageData* stage = findStage(stageId);
    return stage != nullptr ? *stage : StageData();
}

// Carries a story in a stage record, with its text in answerImg; fields not set here keep their
// defaults.
StageManager::StageData StageManager::getData(int stageId) const {
    const StoryData* story = findStory(stageId);
    if (story == nullptr) return StageData();
    StageData record;
    record.stageId = story->stageId;
    record.stageName = story->stageName;
    record.answerImg = story->text;
    record.illust = story->illust;
    return record;
}

// Counts sections, not stages: stages with 3 and 1 sections give 4.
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

int StageManager::getSectionStatus(int stageId, int sectionId) const {
    return context_.settings().getIntegerForKey(statusKey(stageId, sectionId), Locked);
}

void StageManager::setSectionStatus(int stageId, int sectionId, StageStatus status) {
    context_.settings().setIntegerForKey(statusKey(stageId, sectionId), status);
}

// A cleared section keeps its status, so finishing the one before it again does not take the clear
// away.
void StageManager::openSection(int stageId, int sectionId) {
    if (getSectionStatus(stageId, sectionId) != Cleared) setSectionStatus(stageId, sectionId, Playable);
}

StageManager::StageStatus StageManager::getStageStatus(int stageId) const {
    const StageData* stage = findStage(stageId);
    if (stage == nullptr || stage->stageType != PictureRiddle) {
        switch (getSectionStatus(stageId, 1)) {
        case Playable:
            return Playable;
        case Cleared:
            return Cleared;
        // A stored number that is no known status counts as Locked.
        default:
            return Locked;
        }
    }
    // A riddle is Cleared when all its sections are, and Playable once one is no longer Locked:
    // Cleared, Playable, Locked gives one clear of three, so Playable.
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

// Clears the first count sections in list order. Sections already cleared use up the count too,
// and zero or less writes nothing.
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
