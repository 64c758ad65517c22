#pragma once
// Reads the remote document in one pass: its stories, stages and characters through a
// ContentReader, and beside them the two members that carry the remote switches
// ("status_android", "trap_android") as a small tree, with whether the document lists any
// stage at all. The text is parsed in place once; nothing of it is copied.

#include <cstdint>

#include <rapidjson/document.h>

#include "game/content/ContentReader.h"

namespace game {

class ResponseReader {
public:
    /// The records' texts and the switches' strings are views into document.
    explicit ResponseReader(ContentText::Source& document);

    /// Parses the document in place. False, logged (at its place when the origin can give the
    /// text as it came), for a document that is refused or breaks off: its records and
    /// switches must then be dropped.
    [[nodiscard]] bool read(const JsonDocument::Origin& origin = {});

    /// The records read, for StageManager.
    ContentReader& content() { return content_; }
    /// An object holding the first "status_android" and the first "trap_android" of the
    /// document, those that it has. Valid while the document's text lives.
    const rapidjson::Value& switches() const { return switches_; }
    /// True when one of the lists of stories and stages ("data", "data_quilo", "data_moji",
    /// "data_date"), the first of its name, is an array with at least one entry.
    bool holdsStages() const { return holdsStages_; }

    // The parser's events: each goes on to the content reader, and those of the switches'
    // members to the tree as well.
    bool Null() { return content_.Null() && scalar([](rapidjson::Document& tree) { return tree.Null(); }); }
    bool Bool(bool b) { return content_.Bool(b) && scalar([b](rapidjson::Document& tree) { return tree.Bool(b); }); }
    bool Int(int i) { return content_.Int(i) && scalar([i](rapidjson::Document& tree) { return tree.Int(i); }); }
    bool Uint(unsigned u) { return content_.Uint(u) && scalar([u](rapidjson::Document& tree) { return tree.Uint(u); }); }
    bool Int64(std::int64_t i) {
        return content_.Int64(i) && scalar([i](rapidjson::Document& tree) { return tree.Int64(i); });
    }
    bool Uint64(std::uint64_t u) {
        return content_.Uint64(u) && scalar([u](rapidjson::Document& tree) { return tree.Uint64(u); });
    }
    bool Double(double d) {
        return content_.Double(d) && scalar([d](rapidjson::Document& tree) { return tree.Double(d); });
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return content_.RawNumber(text, length, copy) &&
               scalar([=](rapidjson::Document& tree) { return tree.RawNumber(text, length, copy); });
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return content_.String(text, length, copy) &&
               scalar([=](rapidjson::Document& tree) { return tree.String(text, length, copy); });
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy);
    bool StartObject();
    bool EndObject(rapidjson::SizeType members);
    bool StartArray();
    bool EndArray(rapidjson::SizeType elements);

private:
    /// What the member of the document being read is to this reader.
    enum class Member : std::uint8_t { Other, Switches, StageList };

    /// A value begins: inside a stage list's array, it is one of its entries.
    void beginValue() {
        if (depth_ == 2 && member_ == Member::StageList && listIsArray_) holdsStages_ = true;
    }
    template <class ToTree>
    bool scalar(ToTree toTree) {
        beginValue();
        if (capturing_ && !toTree(*tree_)) return false;
        if (depth_ == 1) memberDone();
        return true;
    }
    /// The value of one of the document's members has ended.
    void memberDone();
    bool parse(rapidjson::Document& tree, const JsonDocument::Origin& origin);

    ContentText::Source& document_;
    ContentReader content_;
    rapidjson::Document switches_;
    /// The tree being built while the parse runs (switches_ itself, through Populate).
    rapidjson::Document* tree_ = nullptr;
    /// Arrays and objects open: 1 inside the document's object, 2 inside a member's value.
    int depth_ = 0;
    Member member_ = Member::Other;
    bool listIsArray_ = false;
    bool capturing_ = false;
    rapidjson::SizeType capturedMembers_ = 0;
    bool holdsStages_ = false;
    /// The names met among the document's members, each counted only the first time.
    std::uint8_t seen_ = 0;
};

}  // namespace game
