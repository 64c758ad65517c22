#pragma once
// Typed reads of document fields. The document comes from outside, so no read trusts a
// value's type: a value of the wrong type reads like a missing one.

#include <string>

#include <rapidjson/document.h>

namespace json {

/// The member of an object, or nullptr when the value is not an object or lacks the key.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key);

/// Stores the value in field when it is an integer in int range; otherwise keeps the field.
void readOptionalInt(const rapidjson::Value& object, const char* key, int& field);
/// The integer value; 0 when missing or not an integer in int range.
int plainInt(const rapidjson::Value& object, const char* key);
/// True exactly when the value is the integer 1 (the document's on/off switches).
bool isOne(const rapidjson::Value& object, const char* key);
/// Stores the text in field when the value is a string; otherwise keeps the field.
void readOptionalString(const rapidjson::Value& object, const char* key, std::string& field);
/// The text of a key the document is expected to carry; "" when missing or not a string.
std::string requiredString(const rapidjson::Value& object, const char* key);
/// The number as a float (integer or real); false when missing or not a number.
bool readNumber(const rapidjson::Value& object, const char* key, float& value);

/// True for a name that stays inside the resource folders: not absolute, no ".." segment.
bool isSafeResourceName(const std::string& name);
/// Like readOptionalString for a name that becomes a resource path; an unsafe name is logged
/// and treated as missing.
void readOptionalResourceName(const rapidjson::Value& object, const char* key, std::string& field);
/// Like requiredString for a resource name; an unsafe name is logged and reads as "".
std::string requiredResourceName(const rapidjson::Value& object, const char* key);

/// Calls fn for each element of the array under key; nothing when it is missing or not an array.
template <class Fn>
void forEachElement(const rapidjson::Value& object, const char* key, Fn&& fn) {
    const rapidjson::Value* array = member(object, key);
    if (array == nullptr || !array->IsArray()) return;
    for (const rapidjson::Value& element : array->GetArray()) fn(element);
}

}  // namespace json
