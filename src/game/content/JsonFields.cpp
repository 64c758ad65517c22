#include "content/JsonFields.h"

#include <string_view>

#include "engine/core/Log.h"

namespace json {

const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

void readOptionalInt(const rapidjson::Value& object, const char* key, int& field) {
    const rapidjson::Value* value = member(object, key);
    if (value != nullptr && value->IsInt()) field = value->GetInt();
}

int plainInt(const rapidjson::Value& object, const char* key) {
    int value = 0;
    readOptionalInt(object, key, value);
    return value;
}

bool isOne(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt() && value->GetInt() == 1;
}

void readOptionalString(const rapidjson::Value& object, const char* key, std::string& field) {
    const rapidjson::Value* value = member(object, key);
    if (value != nullptr && value->IsString()) field.assign(value->GetString(), value->GetStringLength());
}

std::string requiredString(const rapidjson::Value& object, const char* key) {
    std::string text;
    readOptionalString(object, key, text);
    return text;
}

bool readNumber(const rapidjson::Value& object, const char* key, float& value) {
    const rapidjson::Value* number = member(object, key);
    if (number == nullptr || !number->IsNumber()) return false;
    value = number->GetFloat();
    return true;
}

bool isSafeResourceName(const std::string& name) {
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) return false;
    std::string_view rest(name);
    while (true) {
        const auto end = rest.find_first_of("/\\");
        if (rest.substr(0, end) == "..") return false;
        if (end == std::string_view::npos) return true;
        rest.remove_prefix(end + 1);
    }
}

namespace {

std::string checkedResourceName(std::string name, const char* key) {
    if (isSafeResourceName(name)) return name;
    engine::log("content: \"{}\" names a path outside the resources ({}); ignored", key, name);
    return {};
}

}  // namespace

void readOptionalResourceName(const rapidjson::Value& object, const char* key, std::string& field) {
    std::string name = field;
    readOptionalString(object, key, name);
    field = checkedResourceName(std::move(name), key);
}

std::string requiredResourceName(const rapidjson::Value& object, const char* key) {
    return checkedResourceName(requiredString(object, key), key);
}

}  // namespace json
