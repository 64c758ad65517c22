#pragma once
// Typed reads of document fields. The document comes from outside, so no read trusts a
// value's type: a value of the wrong type reads like a missing one.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace game {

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
bool isSafeResourceName(std::string_view name);
/// Like isSafeResourceName for the name read under key; an unsafe name is logged as ignored.
bool acceptsResourceName(std::string_view name, const char* key);
/// Like readOptionalString for a name that becomes a resource path; an unsafe name is logged
/// and treated as missing.
void readOptionalResourceName(const rapidjson::Value& object, const char* key, std::string& field);
/// Like requiredString for a resource name; an unsafe name is logged and reads as "".
std::string requiredResourceName(const rapidjson::Value& object, const char* key);

// The same reads of a value already looked up (nullptr when the key is missing), for objects
// read through Members. The key only names the field in the log.
void readOptionalInt(const rapidjson::Value* value, int& field);
int plainInt(const rapidjson::Value* value);
void readOptionalString(const rapidjson::Value* value, std::string& field);
std::string requiredString(const rapidjson::Value* value);
void readOptionalResourceName(const rapidjson::Value* value, const char* key, std::string& field);
std::string requiredResourceName(const rapidjson::Value* value, const char* key);

/// The members of an object under a fixed list of keys, found in one pass over the object:
/// for each key the first member with that name, nullptr when there is none (or the value is
/// not an object). A member is matched against the keys starting after the last match, so
/// keys listed in the order the server writes them cost one comparison each.
template <std::size_t N>
class Members {
public:
    Members(const rapidjson::Value& object, const std::array<std::string_view, N>& keys) {
        if (!object.IsObject()) return;
        std::size_t next = 0;
        for (const auto& member : object.GetObject()) {
            const std::string_view name(member.name.GetString(), member.name.GetStringLength());
            for (std::size_t tried = 0, key = next; tried < N; ++tried, key = key + 1 == N ? 0 : key + 1) {
                if (keys[key] != name) continue;
                if (values_[key] == nullptr) values_[key] = &member.value;
                next = key + 1 == N ? 0 : key + 1;
                break;
            }
        }
    }

    /// The value under keys[key], nullptr when the object lacks it.
    const rapidjson::Value* operator[](std::size_t key) const { return values_[key]; }

private:
    std::array<const rapidjson::Value*, N> values_{};
};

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
/// The number of elements forEachElement visits (for reserving room).
inline std::size_t elementCount(const rapidjson::Value* array) {
    return array != nullptr && array->IsArray() ? array->Size() : 0;
}

}  // namespace json

}  // namespace game
