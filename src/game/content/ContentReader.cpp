#include "game/content/ContentReader.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <span>
#include <utility>

#include "engine/core/Log.h"
#include "game/content/JsonDocument.h"
#include "game/content/JsonFields.h"

namespace game {

namespace {

using StageData = StageManager::StageData;

constexpr int kDateChoices = StageManager::kDateChoices;

// The keys of each kind of object, in the order the server writes them (any order reads the
// same, this one reads fastest). A record's fields are numbered by their place in its list.

constexpr std::string_view kDocumentKeys[] = {"data", "data_quilo", "data_moji", "data_date", "chara"};
enum DocumentKey { kStories, kPictures, kWords, kDates, kCharas };

constexpr std::string_view kStoryKeys[] = {"stageId", "stageName", "text", "illust"};
enum StoryKey { kStoryId, kStoryName, kStoryText, kStoryIllust };

constexpr std::string_view kCharaKeys[] = {"charaId", "text"};
enum CharaKey { kCharaId, kCharaText };

constexpr std::string_view kPictureKeys[] = {"stageId", "stageName", "illust", "section"};
enum PictureKey { kPictureId, kPictureName, kPictureIllust, kPictureSections };

constexpr std::string_view kSectionKeys[] = {"sectionId", "sectionName", "question", "answer", "answer_image",
                                             "hint", "answer_x", "answer_y", "answer_w", "answer_h"};
enum SectionKey {
    kSectionId, kSectionName, kSectionQuestion, kSectionAnswer, kSectionAnswerImage, kSectionHint,
    kSectionAnswerX, kSectionAnswerY, kSectionAnswerW, kSectionAnswerH
};

// The letter keys "W0".."W13" come last and in order, so kWordLetter + i is "W<i>".
constexpr std::string_view kWordKeys[] = {"stageId", "stageName", "illust", "question", "answer", "answerImg",
                                          "hint", "word", "W0", "W1", "W2", "W3", "W4", "W5", "W6", "W7", "W8",
                                          "W9", "W10", "W11", "W12", "W13"};
enum WordKey { kWordId, kWordName, kWordIllust, kWordQuestion, kWordAnswer, kWordAnswerImg, kWordHint, kWordWord,
               kWordLetter };

constexpr std::string_view kDateKeys[] = {"stageId", "charaId", "name", "first_open", "profile",
                                          "gender", "age", "bg", "clear_score", "section"};
enum DateKey { kDateId, kDateCharaId, kDateName, kDateFirstOpen, kDateProfile, kDateGender, kDateAge, kDateBg,
               kDateClearScore, kDateSections };

// The choices come as "text_answer_1".."text_answer_4" and "score1".."score4".
constexpr std::string_view kQuestionKeys[] = {"sectionId", "type", "text_question", "text_answer_1",
                                              "text_answer_2", "text_answer_3", "text_answer_4", "score1",
                                              "score2", "score3", "score4"};
enum QuestionKey { kQuestionId, kQuestionType, kQuestionText, kQuestionAnswer,
                   kQuestionScore = kQuestionAnswer + kDateChoices };

// Clearing a stage opens the one with the next id, and a story page leads to it: a stage
// whose id has no next one would make that step overflow, so such a record is left out.
bool leavesRoomForNextStage(int stageId) {
    if (stageId < std::numeric_limits<int>::max()) return true;
    engine::log("content: stage id {} leaves no room for a next stage; record ignored", stageId);
    return false;
}

template <class Word>
Word wordAt(const char* text) {
    Word word;
    std::memcpy(&word, text, sizeof word);
    return word;
}

// The first and the last sizeof(Word) bytes of two texts of the same length, which is at
// least that and at most twice that: together they cover the whole text.
template <class Word>
bool sameEnds(const char* a, const char* b, std::size_t length) {
    return wordAt<Word>(a) == wordAt<Word>(b) &&
           wordAt<Word>(a + length - sizeof(Word)) == wordAt<Word>(b + length - sizeof(Word));
}

// Keys are short (the longest is 13 letters): two word compares tell one in a handful of
// instructions, where a byte loop or memcmp costs several times that on every key.
bool sameKey(std::string_view key, const char* text, std::size_t length) {
    if (key.size() != length) return false;
    if (length > 16) return key == std::string_view(text, length);
    if (length >= 8) return sameEnds<std::uint64_t>(key.data(), text, length);
    if (length >= 4) return sameEnds<std::uint32_t>(key.data(), text, length);
    for (std::size_t i = 0; i < length; ++i) {
        if (key[i] != text[i]) return false;
    }
    return true;
}

// Where the key stands among keys; keys.size() for one that is not there.
[[gnu::noinline]] std::size_t placeOf(std::span<const std::string_view> keys, const char* text, std::size_t length) {
    const auto found = std::find_if(keys.begin(), keys.end(),
                                    [&](std::string_view key) { return sameKey(key, text, length); });
    return static_cast<std::size_t>(found - keys.begin());
}

// A name that becomes a resource path (read under key) is checked when its record ends, not as
// it comes: the parser has only just written its letters back into the text, and reading them
// at once waits for those writes. An unsafe name is logged and reads as "".
void keepResourceName(ContentText& name, const char* key) {
    if (!json::acceptsResourceName(name.view(), key)) name = ContentText();
}

bool byKind(const StageData& a, const StageData& b) { return a.stageType < b.stageType; }

template <class Record>
void appendAll(std::vector<Record>& list, std::vector<Record>& records) {
    if (list.empty()) {
        list.swap(records);
        return;
    }
    list.reserve(list.size() + records.size());
    std::move(records.begin(), records.end(), std::back_inserter(list));
    records.clear();
}

}  // namespace

ContentReader::ContentReader(ContentText::Source& document, std::span<const std::string_view> kept)
    : document_(document), keptNames_(kept), kept_(rapidjson::kObjectType) {
    open_.reserve(JsonDocument::kMaxDepth + 1);
}

// The parse is made here, beside the event handlers, and the parser's steps and the handling
// of every key and value are built into this one function: a long list makes millions of
// events, and a call for each would be a noticeable part of the reading. What is done once
// per object or record (push, beginElement, finish) stays a call of its own, so that the loop
// over every value stays small.
[[gnu::flatten]] bool ContentReader::parse(const JsonDocument::Origin& origin) {
    return JsonDocument::readInPlace(document_.text(), *this, origin);
}

bool ContentReader::read(const JsonDocument::Origin& origin) {
    if (keptNames_.empty()) return parse(origin);
    bool read = false;
    auto generate = [this, &read, &origin](rapidjson::Document& tree) {
        tree_ = &tree;
        tree.StartObject();
        read = parse(origin) && tree.EndObject(keptCount_);
        return read;
    };
    kept_.Populate(generate);
    tree_ = nullptr;
    // A refused document leaves no half-built tree behind.
    if (!read) kept_.SetObject();
    return read;
}

bool ContentReader::beginsKept(const char* text, rapidjson::SizeType length) {
    const std::string_view key(text, length);
    for (std::size_t i = 0; i < keptNames_.size(); ++i) {
        const std::uint32_t bit = 1u << i;
        if (key != keptNames_[i] || (keptSeen_ & bit) != 0) continue;
        keptSeen_ |= bit;
        keeping_ = true;
        keptDepth_ = 0;
        ++keptCount_;
        return tree_->Key(text, length, false);
    }
    return false;
}

std::span<const std::string_view> ContentReader::keysOf(Frame object) {
    switch (object) {
    case Frame::Document: return kDocumentKeys;
    case Frame::Story: return kStoryKeys;
    case Frame::Picture: return kPictureKeys;
    case Frame::Word: return kWordKeys;
    case Frame::Date: return kDateKeys;
    case Frame::Chara: return kCharaKeys;
    case Frame::Section: return kSectionKeys;
    case Frame::Question: return kQuestionKeys;
    default: return {};
    }
}

// Filled where it is kept: an Open made aside and copied in is read back in wide pieces just
// after being written in narrow ones, and that read waits for the writes.
[[gnu::noinline]] void ContentReader::push(Frame frame) {
    Open& object = open_.emplace_back();
    object.frame = frame;
    object.keys = keysOf(frame);
}

bool ContentReader::key(const char* text, rapidjson::SizeType length) {
    // The key is matched when its value comes: the parser has only just written the key's
    // letters back into the text, and reading them at once waits for those writes. The few
    // keys of the document's own level are looked at now, for the members kept whole.
    if (skipping_ > 0) return true;
    Open& object = open_.back();
    if (object.frame == Frame::Document && !keptNames_.empty() && beginsKept(text, length)) return true;
    object.key = text;
    object.keyLength = length;
    return true;
}

int ContentReader::takeField(Open& object) {
    const char* text = std::exchange(object.key, nullptr);
    if (text == nullptr) return -1;
    const std::size_t length = object.keyLength;
    // Keys in the server's order are each the one expected after the last match, found with
    // one comparison; any other order searches the object's keys. Only the first member of a
    // name counts.
    std::size_t key = object.nextKey;
    if (key >= object.keys.size() || !sameKey(object.keys[key], text, length)) {
        key = placeOf(object.keys, text, length);
        if (key == object.keys.size()) return -1;
    }
    object.nextKey = static_cast<std::uint8_t>(key + 1);
    const std::uint32_t bit = 1u << key;
    if ((object.seen & bit) != 0) return -1;
    object.seen |= bit;
    return static_cast<int>(key);
}

bool ContentReader::scalar(const Scalar& value) {
    if (skipping_ > 0 || open_.empty()) return true;
    Open& place = open_.back();
    if (const int field = takeField(place); field >= 0) {
        readField(place.frame, field, value);
    } else if (isList(place.frame)) {
        beginElement(place.frame, false);
    }
    return true;
}

bool ContentReader::open(bool object) {
    if (skipping_ > 0) {
        ++skipping_;
        return true;
    }
    if (open_.empty()) {
        if (object) {
            push(Frame::Document);
        } else {
            skipping_ = 1;
        }
        return true;
    }
    Open& place = open_.back();
    if (isList(place.frame)) {
        // Every element makes a record, one that is not an object a record of defaults.
        beginElement(place.frame, object);
        if (!object) skipping_ = 1;
        return true;
    }
    const int field = takeField(place);
    const Frame list = object ? Frame::Document : listUnder(place.frame, field);
    if (list == Frame::Document) {
        skipping_ = 1;
    } else {
        push(list);
    }
    return true;
}

bool ContentReader::close() {
    if (skipping_ > 0) {
        --skipping_;
        return true;
    }
    const Frame closed = open_.back().frame;
    open_.pop_back();
    if (!isList(closed) && closed != Frame::Document) finish(closed);
    return true;
}

bool ContentReader::isList(Frame frame) {
    switch (frame) {
    case Frame::Stories:
    case Frame::Pictures:
    case Frame::Words:
    case Frame::Dates:
    case Frame::Charas:
    case Frame::PictureSections:
    case Frame::DateQuestions:
        return true;
    default:
        return false;
    }
}

ContentReader::Frame ContentReader::listUnder(Frame object, int field) {
    if (object == Frame::Document) {
        switch (field) {
        case kStories: return Frame::Stories;
        case kPictures: return Frame::Pictures;
        case kWords: return Frame::Words;
        case kDates: return Frame::Dates;
        case kCharas: return Frame::Charas;
        default: return Frame::Document;
        }
    }
    if (object == Frame::Picture && field == kPictureSections) return Frame::PictureSections;
    if (object == Frame::Date && field == kDateSections) return Frame::DateQuestions;
    return Frame::Document;
}

[[gnu::noinline]] void ContentReader::beginElement(Frame list, bool object) {
    Frame record = Frame::Document;
    switch (list) {
    case Frame::Stories:
        holdsStages_ = true;
        stories_.emplace_back();
        record = Frame::Story;
        break;
    case Frame::Pictures:
    case Frame::Words:
    case Frame::Dates: {
        holdsStages_ = true;
        StageData& stage = stages_.emplace_back();
        stage.stageType = list == Frame::Pictures ? StageManager::PictureRiddle
                          : list == Frame::Words  ? StageManager::WordPuzzle
                                                  : StageManager::Date;
        record = list == Frame::Pictures ? Frame::Picture : list == Frame::Words ? Frame::Word : Frame::Date;
        break;
    }
    case Frame::Charas:
        charas_.emplace_back();
        record = Frame::Chara;
        break;
    case Frame::PictureSections:
        // A section that is not an object has no name, and sections without one are dropped.
        if (!object) return;
        sections_.emplace_back();
        record = Frame::Section;
        break;
    case Frame::DateQuestions:
        sections_.emplace_back();
        record = Frame::Question;
        break;
    default:
        return;
    }
    if (object) {
        push(record);
    } else {
        finish(record);
    }
}

[[gnu::noinline]] void ContentReader::finish(Frame record) {
    switch (record) {
    case Frame::Story:
        keepResourceName(stories_.back().illust, "illust");
        if (!leavesRoomForNextStage(stories_.back().stageId)) stories_.pop_back();
        break;
    case Frame::Picture:
    case Frame::Word:
    case Frame::Date:
        finishStage();
        break;
    case Frame::Section:
        keepResourceName(sections_.back().answerImage, "answer_image");
        if (sections_.back().sectionName.empty()) sections_.pop_back();
        break;
    default:
        break;
    }
}

void ContentReader::finishStage() {
    StageData& stage = stages_.back();
    keepResourceName(stage.illust, stage.stageType == StageManager::Date ? "bg" : "illust");
    // Sections gather in one reused list and move into the stage in one go, into a list of
    // their exact size.
    std::vector<StageManager::SectionData>& sections = stage.stageType == StageManager::Date ? stage.dateSections : stage.sections;
    sections.assign(std::make_move_iterator(sections_.begin()), std::make_move_iterator(sections_.end()));
    sections_.clear();
    if (stage.stageType == StageManager::WordPuzzle) {
        keepResourceName(stage.answerImg, "answerImg");
        stage.letters.reserve(static_cast<std::size_t>(
            std::count_if(letters_.begin(), letters_.end(), [](std::string_view letter) { return !letter.empty(); })));
        for (std::string_view& letter : letters_) {
            if (!letter.empty()) stage.letters.push_back(document_.part(letter));
            letter = {};
        }
    }
    if (!leavesRoomForNextStage(stage.stageId)) stages_.pop_back();
}

namespace {

void readInt(const ContentReader::Scalar& value, int& field) {
    if (value.kind == ContentReader::Scalar::Integer) field = value.number;
}

float readCoordinate(const ContentReader::Scalar& value) {
    return value.kind == ContentReader::Scalar::Integer ? static_cast<float>(value.number) : 0.0f;
}

}  // namespace

void ContentReader::readText(const Scalar& value, ContentText& field) const {
    if (value.kind == Scalar::Text) field = document_.part(value.text);
}

void ContentReader::readField(Frame record, int field, const Scalar& value) {
    switch (record) {
    case Frame::Story: readStoryField(stories_.back(), field, value); break;
    case Frame::Chara: readCharaField(charas_.back(), field, value); break;
    case Frame::Picture: readPictureField(stages_.back(), field, value); break;
    case Frame::Word: readWordField(stages_.back(), field, value); break;
    case Frame::Date: readDateField(stages_.back(), field, value); break;
    case Frame::Section: readSectionField(sections_.back(), field, value); break;
    case Frame::Question: readQuestionField(sections_.back(), field, value); break;
    default: break;
    }
}

void ContentReader::readStoryField(StageManager::StoryData& story, int field, const Scalar& value) const {
    switch (field) {
    case kStoryId: readInt(value, story.stageId); break;
    case kStoryName: readText(value, story.stageName); break;
    case kStoryText: readText(value, story.text); break;
    case kStoryIllust: readText(value, story.illust); break;
    default: break;
    }
}

void ContentReader::readCharaField(StageManager::CharaData& chara, int field, const Scalar& value) const {
    switch (field) {
    case kCharaId: readInt(value, chara.charaId); break;
    case kCharaText: readText(value, chara.text); break;
    default: break;
    }
}

void ContentReader::readPictureField(StageData& stage, int field, const Scalar& value) const {
    switch (field) {
    case kPictureId: readInt(value, stage.stageId); break;
    case kPictureName: readText(value, stage.stageName); break;
    case kPictureIllust: readText(value, stage.illust); break;
    default: break;
    }
}

void ContentReader::readWordField(StageData& stage, int field, const Scalar& value) {
    switch (field) {
    case kWordId: readInt(value, stage.stageId); break;
    case kWordName: readText(value, stage.stageName); break;
    case kWordIllust: readText(value, stage.illust); break;
    case kWordQuestion: readText(value, stage.question); break;
    case kWordAnswer: readText(value, stage.answer); break;
    case kWordAnswerImg: readText(value, stage.answerImg); break;
    case kWordHint: readText(value, stage.hint); break;
    case kWordWord: readText(value, stage.word); break;
    default:
        if (value.kind == Scalar::Text) letters_[static_cast<std::size_t>(field - kWordLetter)] = value.text;
        break;
    }
}

void ContentReader::readDateField(StageData& stage, int field, const Scalar& value) const {
    switch (field) {
    case kDateId: readInt(value, stage.stageId); break;
    case kDateCharaId: readInt(value, stage.charaId); break;
    case kDateName: readText(value, stage.stageName); break;
    case kDateFirstOpen: stage.firstOpen = value.kind == Scalar::Integer && value.number == 1; break;
    case kDateProfile: readText(value, stage.profile); break;
    case kDateGender: readInt(value, stage.gender); break;
    case kDateAge: readInt(value, stage.age); break;
    case kDateBg: readText(value, stage.illust); break;
    case kDateClearScore: readInt(value, stage.clearScore); break;
    default: break;
    }
}

void ContentReader::readSectionField(StageManager::SectionData& section, int field, const Scalar& value) const {
    switch (field) {
    case kSectionId: readInt(value, section.sectionId); break;
    case kSectionName: readText(value, section.sectionName); break;
    case kSectionQuestion: readText(value, section.question); break;
    case kSectionAnswer: readText(value, section.answer); break;
    case kSectionAnswerImage: readText(value, section.answerImage); break;
    case kSectionHint: readText(value, section.hint); break;
    case kSectionAnswerX: section.answerX = readCoordinate(value); break;
    case kSectionAnswerY: section.answerY = readCoordinate(value); break;
    case kSectionAnswerW: section.answerSize.width = readCoordinate(value); break;
    case kSectionAnswerH: section.answerSize.height = readCoordinate(value); break;
    default: break;
    }
}

void ContentReader::readQuestionField(StageManager::SectionData& question, int field, const Scalar& value) const {
    switch (field) {
    case kQuestionId: readInt(value, question.sectionId); break;
    case kQuestionType: readInt(value, question.sectionType); break;
    case kQuestionText: readText(value, question.textQuestion); break;
    default:
        if (field < kQuestionScore) {
            readText(value, question.answers[static_cast<std::size_t>(field - kQuestionAnswer)]);
        } else {
            readInt(value, question.scores[static_cast<std::size_t>(field - kQuestionScore)]);
        }
        break;
    }
}

void ContentReader::appendTo(std::vector<StageManager::StoryData>& stories, std::vector<StageData>& stages,
                             std::vector<StageManager::CharaData>& charas) {
    // The kinds come in their own lists; a document that writes them out of order is put
    // back in kind order, each kind keeping its document order.
    if (!std::is_sorted(stages_.begin(), stages_.end(), byKind)) std::stable_sort(stages_.begin(), stages_.end(), byKind);
    appendAll(stories, stories_);
    appendAll(stages, stages_);
    appendAll(charas, charas_);
}

}  // namespace game
