#include "DocumentLocations.h"

#include <rapidjson/reader.h>

#include <algorithm>

namespace vornik::tools {

LineIndex::LineIndex(std::string_view text) : text_(text) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') starts_.push_back(i + 1);
    }
}

TextPosition LineIndex::position(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    const std::size_t start = *(next - 1);
    int column = 1;
    for (std::size_t i = start; i < offset; ++i) {
        // UTF-8 continuation bytes belong to the character before them.
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
    }
    return {static_cast<int>(next - starts_.begin()), column};
}

std::string DocumentLocations::escape(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// A stream over the text that the reader uses in place: the reader copies RapidJSON's own
// string streams while it parses a token, so their position would lag behind the events.
class TrackedStream {
public:
    using Ch = char;
    explicit TrackedStream(std::string_view text) : text_(text) {}
    Ch Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
    Ch Take() { return position_ < text_.size() ? text_[position_++] : '\0'; }
    std::size_t Tell() const { return position_; }
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    std::size_t PutEnd(Ch*) { return 0; }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// Follows the SAX events with a stack of open containers. A value starts at the first byte
// after the previous event that is not blank, ',' or ':'.
class LocationRecorder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, LocationRecorder> {
public:
    LocationRecorder(std::string_view text, const TrackedStream& stream,
                     std::unordered_map<std::string, DocumentLocations::Offsets>& offsets,
                     std::vector<DocumentLocations::Repeat>& repeats, int& depth)
        : text_(text), stream_(stream), offsets_(offsets), repeats_(repeats), depth_(depth) {}

    bool Default() { return value(false); }
    bool String(const char*, rapidjson::SizeType, bool) { return value(false); }
    bool StartObject() { return value(true, false); }
    bool StartArray() { return value(true, true); }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }
    bool Key(const char* name, rapidjson::SizeType length, bool) {
        Frame& frame = frames_.back();
        frame.member = frame.pointer + "/" + DocumentLocations::escape({name, length});
        const std::size_t start = skipSeparators(cursor_);
        if (frame.shadowed) {
            frame.repeated = true;
        } else {
            const auto [place, first] = offsets_.try_emplace(frame.member, DocumentLocations::Offsets{start, start});
            frame.repeated = !first;
            if (frame.repeated) repeats_.push_back({frame.member, place->second.key, start});
        }
        cursor_ = stream_.Tell();
        return true;
    }

private:
    struct Frame {
        std::string pointer;
        bool array = false;
        std::size_t index = 0;
        std::string member;
        bool repeated = false;  // the member's name came before in this object
        bool shadowed = false;  // inside the value of a repeated member, which readers pass over
    };

    std::size_t skipSeparators(std::size_t from) const {
        while (from < text_.size() && std::string_view(" \t\r\n,:").find(text_[from]) != std::string_view::npos) ++from;
        return from;
    }

    std::string currentPointer() {
        if (frames_.empty()) return "";
        Frame& frame = frames_.back();
        if (!frame.array) return frame.member;
        return frame.pointer + "/" + std::to_string(frame.index++);
    }

    bool value(bool container, bool array = false) {
        const std::size_t start = skipSeparators(cursor_);
        const std::string pointer = currentPointer();
        // A repeated member name keeps the place of the first one: that is the one readers find.
        const bool shadowed = !frames_.empty() && frames_.back().shadowed;
        const bool repeated = shadowed || (!frames_.empty() && !frames_.back().array && frames_.back().repeated);
        if (!repeated) offsets_[pointer].value = start;
        if (!shadowed && (frames_.empty() || frames_.back().array)) offsets_[pointer].key = start;
        if (container) {
            frames_.push_back({pointer, array, 0, {}, false, repeated});
            depth_ = std::max(depth_, static_cast<int>(frames_.size()));
        }
        cursor_ = stream_.Tell();
        return depth_ <= DocumentLocations::kDeepest;
    }

    bool close() {
        frames_.pop_back();
        cursor_ = stream_.Tell();
        return true;
    }

    std::string_view text_;
    const TrackedStream& stream_;
    std::unordered_map<std::string, DocumentLocations::Offsets>& offsets_;
    std::vector<DocumentLocations::Repeat>& repeats_;
    int& depth_;
    std::vector<Frame> frames_;
    std::size_t cursor_ = 0;
};

DocumentLocations::DocumentLocations(std::string_view text) : lines_(text) {
    TrackedStream stream(text);
    LocationRecorder recorder(text, stream, offsets_, repeats_, depth_);
    rapidjson::Reader reader;
    // The recorder stops the reader past kDeepest levels, before its recursion goes deep.
    (void)reader.Parse(stream, recorder);
}

std::size_t DocumentLocations::offset(const std::string& pointer, bool key) const {
    for (std::string path = pointer;; path.erase(path.rfind('/'))) {
        if (const auto found = offsets_.find(path); found != offsets_.end()) {
            return key ? found->second.key : found->second.value;
        }
        if (path.empty()) return 0;
    }
}

}  // namespace vornik::tools
