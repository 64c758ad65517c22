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

void readOptionalInt(const rapidjson::Value* value, int& field) {
    if (value != nullptr && value->IsInt()) field = value->GetInt();
}

int plainInt(const rapidjson::Value* value) {
    int number = 0;
    readOptionalInt(value, number);
    return number;
}

void readOptionalString(const rapidjson::Value* value, std::string& field) {
    if (value != nullptr && value->IsString()) field.assign(value->GetString(), value->GetStringLength());
}

std::string requiredString(const rapidjson::Value* value) {
    std::string text;
    readOptionalString(value, text);
    return text;
}

void readOptionalInt(const rapidjson::Value& object, const char* key, int& field) {
    readOptionalInt(member(object, key), field);
}

int plainInt(const rapidjson::Value& object, const char* key) { return plainInt(member(object, key)); }

bool isOne(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* value = member(object, key);
    return value != nullptr && value->IsInt() && value->GetInt() == 1;
}

void readOptionalString(const rapidjson::Value& object, const char* key, std::string& field) {
    readOptionalString(member(object, key), field);
}

std::string requiredString(const rapidjson::Value& object, const char* key) {
    return requiredString(member(object, key));
}

bool readNumber(const rapidjson::Value& object, const char* key, float& value) {
    const rapidjson::Value* number = member(object, key);
    if (number == nullptr || !number->IsNumber()) return false;
    value = number->GetFloat();
    return true;
}

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool isSafeResourceName(std::string_view name) {
    if (!name.empty() && isSeparator(name.front())) return false;
    while (true) {
        const auto end = std::find_if(name.begin(), name.end(), isSeparator);
        if (std::string_view(name.begin(), end) == "..") return false;
        if (end == name.end()) return true;
        name.remove_prefix(static_cast<std::size_t>(end - name.begin()) + 1);
    }
}

bool acceptsResourceName(std::string_view name, const char* key) {
    if (isSafeResourceName(name)) return true;
    engine::log("content: \"{}\" names a path outside the resources ({}); ignored", key, name);
    return false;
}

namespace {

std::string checkedResourceName(std::string name, const char* key) {
    return acceptsResourceName(name, key) ? name : std::string();
}

}  // namespace

void readOptionalResourceName(const rapidjson::Value* value, const char* key, std::string& field) {
    readOptionalString(value, field);
    field = checkedResourceName(std::move(field), key);
}

std::string requiredResourceName(const rapidjson::Value* value, const char* key) {
    return checkedResourceName(requiredString(value), key);
}

void readOptionalResourceName(const rapidjson::Value& object, const char* key, std::string& field) {
    readOptionalResourceName(member(object, key), key, field);
}

std::string requiredResourceName(const rapidjson::Value& object, const char* key) {
    return requiredResourceName(member(object, key), key);
}

}  // namespace json

}  // namespace game
