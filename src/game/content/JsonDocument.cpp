#include "game/content/JsonDocument.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include "engine/core/Log.h"

namespace game {

namespace {

// Hands the parser's events on to the document and stops the parse as soon as an array or
// object opens one level deeper than allowed.
class DepthLimitedHandler {
public:
    explicit DepthLimitedHandler(rapidjson::Document& document) : document_(document) {}

    bool tooDeep() const { return tooDeep_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool b) { return document_.Bool(b); }
    bool Int(int i) { return document_.Int(i); }
    bool Uint(unsigned u) { return document_.Uint(u); }
    bool Int64(int64_t i) { return document_.Int64(i); }
    bool Uint64(uint64_t u) { return document_.Uint64(u); }
    bool Double(double d) { return document_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

private:
    bool enter() {
        tooDeep_ = ++depth_ > JsonDocument::kMaxDepth;
        return !tooDeep_;
    }

    rapidjson::Document& document_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::string_view JsonDocument::untilFirstZero(std::string_view bytes) {
    const auto zero = bytes.find('\0');
    return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool JsonDocument::parseInPlace(std::string& text, rapidjson::Document& document) {
    document.SetObject();
    if (text.size() > kMaxBytes) {
        engine::log("parse error!! document of {} bytes is over the limit of {}", text.size(), kMaxBytes);
        return false;
    }
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generator = [&](rapidjson::Document& target) {
        DepthLimitedHandler handler(target);
        rapidjson::InsituStringStream stream(text.data());
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(stream, handler);
        tooDeep = handler.tooDeep();
        return !result.IsError();
    };
    // A failed parse leaves the document as it was: the empty object set above.
    document.Populate(generator);
    if (tooDeep) {
        engine::log("parse error!! document nested deeper than {} levels", kMaxDepth);
        return false;
    }
    if (result.IsError()) {
        engine::log("parse error!! {} at offset {}", rapidjson::GetParseError_En(result.Code()), result.Offset());
        return false;
    }
    if (!document.IsObject()) {
        engine::log("parse error!! the document is not an object");
        document.SetObject();
        return false;
    }
    return true;
}

}  // namespace game
