#pragma once
// Reads the content document's lists of stories, stages and characters straight from the
// parser's events: each record is filled as its fields arrive, with no document tree built
// first and walked again. Beside them it can keep a few of the document's other members whole,
// as a small tree, in the same pass.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "game/content/JsonDocument.h"
#include "game/content/StageManager.h"

namespace game {

class ContentReader {
public:
    /// The records' texts are views into document, the text being parsed in place. The
    /// document's members named in kept (names of members the records do not read; at most 32),
    /// the first of each name, are kept whole.
    explicit ContentReader(ContentText::Source& document, std::span<const std::string_view> kept = {});

    /// Parses the document in place, reading the records as the values come. False, logged,
    /// for a document that is refused or breaks off: its records and kept members must then be
    /// dropped.
    [[nodiscard]] bool read(const JsonDocument::Origin& origin = {});

    /// An object holding the kept members that the document has, as a tree whose strings are
    /// views into the document's text; empty until a read succeeds.
    const rapidjson::Value& keptMembers() const { return kept_; }
    /// True when one of the lists of stories and stages ("data", "data_quilo", "data_moji",
    /// "data_date"), the first of its name, is an array with at least one entry.
    bool holdsStages() const { return holdsStages_; }

    /// Moves the records read onto the ends of the lists, the stages by kind (picture riddles,
    /// word puzzles, dates) and each kind in document order. Only for a document the parser
    /// read to its end: a document that broke off must be dropped whole.
    void appendTo(std::vector<StageManager::StoryData>& stories, std::vector<StageManager::StageData>& stages,
                  std::vector<StageManager::CharaData>& charas);

    // The parser's events; those inside a kept member go to its tree.
    bool Null() { return keeping_ ? keptScalar(tree_->Null()) : scalar(Scalar{}); }
    bool Bool(bool b) { return keeping_ ? keptScalar(tree_->Bool(b)) : scalar(Scalar{}); }
    bool Int(int number) { return keeping_ ? keptScalar(tree_->Int(number)) : scalar(Scalar::integer(number)); }
    bool Uint(unsigned number) { return keeping_ ? keptScalar(tree_->Uint(number)) : scalar(Scalar::integer(number)); }
    bool Int64(std::int64_t number) {
        return keeping_ ? keptScalar(tree_->Int64(number)) : scalar(Scalar::integer(number));
    }
    bool Uint64(std::uint64_t number) {
        return keeping_ ? keptScalar(tree_->Uint64(number)) : scalar(Scalar::integer(number));
    }
    bool Double(double number) { return keeping_ ? keptScalar(tree_->Double(number)) : scalar(Scalar{}); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return keeping_ ? keptScalar(tree_->RawNumber(text, length, copy)) : scalar(Scalar{});
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return keeping_ ? keptScalar(tree_->String(text, length, copy))
                        : scalar(Scalar::string(std::string_view(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return keeping_ ? tree_->Key(text, length, copy) : key(text, length);
    }
    bool StartObject() { return keeping_ ? keptOpen(tree_->StartObject()) : open(true); }
    bool EndObject(rapidjson::SizeType members) { return keeping_ ? keptClose(tree_->EndObject(members)) : close(); }
    bool StartArray() { return keeping_ ? keptOpen(tree_->StartArray()) : open(false); }
    bool EndArray(rapidjson::SizeType elements) { return keeping_ ? keptClose(tree_->EndArray(elements)) : close(); }

    /// A value with no children, as far as the records care: an integer in int range, a
    /// string, or anything else (which reads like a missing field).
    struct Scalar {
        enum Kind : std::uint8_t { Other, Integer, Text } kind = Other;
        int number = 0;
        std::string_view text;

        template <class Number>
        static Scalar integer(Number value) {
            if (!std::in_range<int>(value)) return {};
            return {Integer, static_cast<int>(value), {}};
        }
        static Scalar string(std::string_view value) { return {Text, 0, value}; }
    };

private:
    /// What an open object or array holds.
    enum class Frame : std::uint8_t {
        Document,
        Stories, Pictures, Words, Dates, Charas,
        Story, Picture, Word, Date, Chara,
        PictureSections, DateQuestions,
        Section, Question,
    };
    struct Open {
        Frame frame;
        std::span<const std::string_view> keys;
        /// For an object: the keys already met (only the first member of a name counts), the
        /// key that may come next, and the key of the value about to come (nullptr: none).
        std::uint32_t seen = 0;
        std::uint8_t nextKey = 0;
        std::uint32_t keyLength = 0;
        const char* key = nullptr;
    };

    static std::span<const std::string_view> keysOf(Frame object);
    static bool isList(Frame frame);
    /// The list a field's array value holds; Document for a field whose value is not read.
    static Frame listUnder(Frame object, int field);

    /// The parse itself, with the handling of every event built into it.
    bool parse(const JsonDocument::Origin& origin);
    void push(Frame frame);
    bool key(const char* text, rapidjson::SizeType length);
    /// At the document's level, a key that names a kept member not met before starts its copy
    /// in the tree (true): the value's events go there.
    bool beginsKept(const char* text, rapidjson::SizeType length);
    /// A kept member's value ends with its last event; false when the tree refuses it.
    bool keptScalar(bool added) {
        if (keptDepth_ == 0) keeping_ = false;
        return added;
    }
    bool keptOpen(bool added) {
        ++keptDepth_;
        return added;
    }
    bool keptClose(bool added) {
        if (--keptDepth_ == 0) keeping_ = false;
        return added;
    }
    /// The field the key before this value names, -1 for none, an unknown key or a repeated one.
    static int takeField(Open& object);
    bool scalar(const Scalar& value);
    bool open(bool object);
    bool close();
    /// Starts the record an element of the list makes (opened when the element is an object,
    /// otherwise left with its defaults).
    void beginElement(Frame list, bool object);
    void finish(Frame record);
    void finishStage();
    void readField(Frame record, int field, const Scalar& value);
    void readStoryField(StageManager::StoryData& story, int field, const Scalar& value) const;
    void readCharaField(StageManager::CharaData& chara, int field, const Scalar& value) const;
    void readPictureField(StageManager::StageData& stage, int field, const Scalar& value) const;
    void readWordField(StageManager::StageData& stage, int field, const Scalar& value);
    void readDateField(StageManager::StageData& stage, int field, const Scalar& value) const;
    void readSectionField(StageManager::SectionData& section, int field, const Scalar& value) const;
    void readQuestionField(StageManager::SectionData& question, int field, const Scalar& value) const;
    /// Stores a string value in field; any other value keeps the field.
    void readText(const Scalar& value, ContentText& field) const;

    ContentText::Source& document_;
    std::vector<Open> open_;
    /// The names of the members kept, those met so far (only the first of a name counts), the
    /// tree they go to while the parse runs (kept_ itself, through Populate), whether one is
    /// being copied and how many arrays and objects of it are open.
    std::span<const std::string_view> keptNames_;
    std::uint32_t keptSeen_ = 0;
    rapidjson::Document kept_;
    rapidjson::Document* tree_ = nullptr;
    bool keeping_ = false;
    int keptDepth_ = 0;
    rapidjson::SizeType keptCount_ = 0;
    bool holdsStages_ = false;
    /// Levels open inside a value that is passed over (0: none).
    int skipping_ = 0;

    std::vector<StageManager::StoryData> stories_;
    std::vector<StageManager::StageData> stages_;
    std::vector<StageManager::CharaData> charas_;
    /// The sections or date questions of the stage being read, until the stage ends.
    std::vector<StageManager::SectionData> sections_;
    /// The word puzzle's letters by key, until the record ends.
    std::array<std::string_view, 14> letters_;
};

}  // namespace game
