#pragma once
// Typed reads of document fields. The document comes from outside, so no read trusts a
// value's type: a value of the wrong type reads like a missing one.

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace game {

namespace json {

/// The member of an object, or nullptr when the value is not an object or lacks the key.
const rapidjson::Value* member(const rapidjson::Value& object, const char* key);

/// The integer value; 0 when missing or not an integer in int range.
int plainInt(const rapidjson::Value& object, const char* key);
/// True exactly when the value is the integer 1 (the document's on/off switches).
bool isOne(const rapidjson::Value& object, const char* key);
/// The text of a key the document is expected to carry; "" when missing or not a string.
std::string requiredString(const rapidjson::Value& object, const char* key);
/// The number as a float (integer or real); false when missing or not a number.
bool readNumber(const rapidjson::Value& object, const char* key, float& value);

/// True for a name that stays inside the resource folders: not absolute, no ".." segment.
bool isSafeResourceName(std::string_view name);
/// Like isSafeResourceName for the name read under key; an unsafe name is logged as ignored.
bool acceptsResourceName(std::string_view name, const char* key);

/// Calls fn for each element of the value; nothing when it is nullptr or not an array.
template <class Fn>
void forEachElement(const rapidjson::Value* array, Fn&& fn) {
    if (array == nullptr || !array->IsArray()) return;
    for (const rapidjson::Value& element : array->GetArray()) fn(element);
}
/// Calls fn for each element of the array under key; nothing when it is missing or not an array.
template <class Fn>
void forEachElement(const rapidjson::Value& object, const char* key, Fn&& fn) {
    forEachElement(member(object, key), fn);
}
}  // namespace json

}  // namespace game
