/*
 * Feeds each parser event to the content reader first and, inside a switch member, also to a small
 * tree, so one pass gives both the records and the switches. The nesting depth decides when a
 * member of the root begins and ends, and a refusal by either receiver stops the parse.
 */
#include "game/config/ResponseReader.h"

#include <array>

#include "game/content/JsonDocument.h"

namespace game {

namespace {

struct Named {
    std::string_view name;
    bool switches;
};
// The members this reader looks at besides the content reader: the two that carry the
// switches and the four lists of stories and stages.
constexpr std::array<Named, 6> kMembers = {{{"status_android", true},
                                           {"trap_android", true},
                                           {"data", false},
                                           {"data_quilo", false},
                                           {"data_moji", false},
                                           {"data_date", false}}};

}  // namespace

ResponseReader::ResponseReader(ContentText::Source& document)
    : document_(document), content_(document), switches_(rapidjson::kObjectType) {}

[[gnu::flatten]] bool ResponseReader::parse(rapidjson::Document& tree, const JsonDocument::Origin& origin) {
    tree_ = &tree;
    // The tree's outer object is opened and closed by hand, since the root's own braces come while
    // nothing is captured. The closing count must equal the pairs added, 2 when both switch
    // members were found, because the tree takes that many off its stack.
    tree.StartObject();
    if (!JsonDocument::readInPlace(document_.text(), *this, origin)) return false;
    return tree.EndObject(capturedMembers_);
}

bool ResponseReader::read(const JsonDocument::Origin& origin) {
    bool read = false;
    // Populate() returns the document, not the outcome, so the result is carried out through the
    // captured flag.
    auto generate = [this, &read, &origin](rapidjson::Document& tree) { return read = parse(tree, origin); };
    switches_.Populate(generate);
    tree_ = nullptr;
    // A refused document leaves no half-built switches behind.
    if (!read) switches_.SetObject();
    return read;
}

bool ResponseReader::Key(const char* text, rapidjson::SizeType length, bool copy) {
    if (!content_.Key(text, length, copy)) return false;
    if (depth_ != 1) return !capturing_ || tree_->Key(text, length, copy);
    const std::string_view key(text, length);
    for (size_t i = 0; i < kMembers.size(); ++i) {
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
        // A repeated name finds its bit set and ends up as Other: a second "trap_android" (i = 1,
        // bit 2) is not captured, so the first one stands.
        if (key != kMembers[i].name || (seen_ & bit) != 0) continue;
        seen_ |= bit;
        member_ = kMembers[i].switches ? Member::Switches : Member::StageList;
        capturing_ = kMembers[i].switches;
        return !capturing_ || tree_->Key(text, length, copy);
    }
    member_ = Member::Other;
    return true;
}

bool ResponseReader::StartObject() {
    if (!content_.StartObject()) return false;
    beginValue();
    // Tested before the depth grows, so this is the value of a root member itself, not something
    // nested in it.
    if (depth_ == 1) listIsArray_ = false;
    ++depth_;
    return !capturing_ || tree_->StartObject();
}

bool ResponseReader::StartArray() {
    if (!content_.StartArray()) return false;
    beginValue();
    if (depth_ == 1) listIsArray_ = true;
    ++depth_;
    return !capturing_ || tree_->StartArray();
}

bool ResponseReader::EndObject(rapidjson::SizeType members) {
    if (!content_.EndObject(members)) return false;
    --depth_;
    // The tree's value is closed while capturing is still on; memberDone() switches it off
    // afterwards.
    if (capturing_ && !tree_->EndObject(members)) return false;
    if (depth_ == 1) memberDone();
    return true;
}

bool ResponseReader::EndArray(rapidjson::SizeType elements) {
    if (!content_.EndArray(elements)) return false;
    --depth_;
    if (capturing_ && !tree_->EndArray(elements)) return false;
    if (depth_ == 1) memberDone();
    return true;
}

void ResponseReader::memberDone() {
    if (capturing_) ++capturedMembers_;
    capturing_ = false;
    member_ = Member::Other;
}

}  // namespace game
