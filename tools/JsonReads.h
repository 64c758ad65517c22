// Reads of document values that trust no type: the checker looks at documents from outside,
// so a value of the wrong type reads like a missing one.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace vornik::tools::json {

/// The member of an object, or nullptr when the value is not an object or lacks the key.
inline const rapidjson::Value* member(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

/// The array under the key; an empty array when it is missing or not an array.
inline const rapidjson::Value& arrayOrEmpty(const rapidjson::Value& object, const char* key) {
    static const rapidjson::Value empty(rapidjson::kArrayType);
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && v->IsArray() ? *v : empty;
}

/// True when the key holds an integer in int range.
inline bool hasInt(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && v->IsInt();
}

inline int intOr(const rapidjson::Value& object, const char* key, int fallback) {
    return hasInt(object, key) ? object[key].GetInt() : fallback;
}

/// The text under the key; "" when it is missing or not a string.
inline std::string stringOr(const rapidjson::Value& object, const char* key) {
    const rapidjson::Value* v = member(object, key);
    return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

}  // namespace vornik::tools::json
