/*
 * Reads typed fields out of parsed JSON and vets resource names found there. The typed readers go
 * through member, which turns a value that is not an object into a missing key, and then check the
 * type before taking the value, so bad input ends in a fallback and not in a RapidJSON assertion.
 */
#include "game/content/JsonFields.h"

#include <algorithm>
#include <string_view>

#include "engine/core/Log.h"

namespace game {

namespace json {

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

// A real such as 3.0 and a number beyond int range such as 3000000000 both read as 0.
int plainInt(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt() ? value->GetInt() : 0;
}

bool isOne(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt() && value->GetInt() == 1;
}

// The length is passed along so that a string holding an escaped zero character is not cut there.
std::string requiredString(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    if (value == nullptr || !value->IsString()) return {};
    return {value->GetString(), value->GetStringLength()};
}

// On failure the caller's value is left untouched, so a default set beforehand survives.
bool readNumber(const rapidjson::Value& object, const char* key, float& value) {
    const rapidjson::Value* number = member(object, key);
    if (number == nullptr || !number->IsNumber()) return false;
    value = number->GetFloat();
    return true;
}

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// Both slashes separate parts. "a/../b" is refused at its second part, while "a..b" passes because
// no whole part equals "..". An empty name passes too.
bool isSafeResourceName(std::string_view name) {
    if (!name.empty() && isSeparator(name.front())) return false;
    // Nearly every name holds no ".." at all: nothing to look at part by part.
    if (name.find("..") == std::string_view::npos) return true;
    while (true) {
        const auto end = std::find_if(name.begin(), name.end(), isSeparator);
        if (name.substr(0, static_cast<std::size_t>(end - name.begin())) == "..") return false;
        if (end == name.end()) return true;
        // The separator goes with the part before it; the return above has already dealt with the
        // last part, which has none.
        name.remove_prefix(static_cast<std::size_t>(end - name.begin()) + 1);
    }
}

bool acceptsResourceName(std::string_view name, const char* key) {
    if (isSafeResourceName(name)) return true;
    engine::log("content: \"{}\" names a path outside the resources ({}); ignored", key, name);
    return false;
}

}  // namespace json

}  // namespace game
