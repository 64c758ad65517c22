/*
 * Checks a JSON value against a JSON schema and words each failure for the document's author.
 * RapidJSON's validator judges the whole document first, and only when it rejects does walk go
 * down value and schema side by side to find the separate problems. Objects and arrays are handled
 * member by member; anything else goes to a validator compiled for that one schema node, whose
 * failing keyword selects the message. If the walk finds nothing, the whole-document validator's
 * own finding is reported instead. Parsed schema, compiled whole and cached leaf validators share
 * the object's lifetime, and the cache relies on the parsed schema staying in place.
 */
#include "SchemaCheck.h"

#include "ContentSchemaText.h"
#include "JsonReads.h"

#include <fmt/format.h>
#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace vornik::tools {
namespace {

using rapidjson::Value;
using json::member;

std::string text(const Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

// The integer tests stand before IsNumber, which is true for integers as well.
std::string typeName(const Value& value) {
    if (value.IsNull()) return "null";
    if (value.IsBool()) return "a boolean";
    if (value.IsInt64() || value.IsUint64()) return fmt::format("the integer {}", value.IsInt64() ? value.GetInt64() : 0);
    if (value.IsNumber()) return fmt::format("the number {}", value.GetDouble());
    if (value.IsString()) return fmt::format("the string \"{}\"", text(value));
    if (value.IsArray()) return "an array";
    return "an object";
}

// checkLeaf compares the result with "an integer" and "a number", so a change of those phrases
// must be made there too.
std::string expectedType(const Value& schema) {
    const std::string type = text(schema["type"]);
    if (type == "integer") return "an integer";
    if (type == "number") return "a number";
    if (type == "string") return "a string";
    if (type == "array") return "an array";
    if (type == "object") return "an object";
    return type;
}

// The conversion has to consume the whole text: "12" and "1.5" pass, while "12px" stops at the 'p'
// and fails.
bool isNumberText(const std::string& s) {
    if (s.empty()) return false;
    char* end = nullptr;
    (void)std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// Gives the bare figure where typeName would say "the integer 5". Values that are not numbers fall
// back to typeName.
std::string numberText(const Value& value) {
    if (value.IsInt64()) return std::to_string(value.GetInt64());
    if (value.IsUint64()) return std::to_string(value.GetUint64());
    if (value.IsNumber()) return fmt::format("{}", value.GetDouble());
    return typeName(value);
}

std::string enumText(const Value& choices) {
    std::string out;
    for (const auto& choice : choices.GetArray()) out += (out.empty() ? "" : ", ") + numberText(choice);
    return out;
}

// Levenshtein distance over bytes: enough to catch swapped and dropped letters in ASCII keys.
std::size_t distance(const std::string& a, const std::string& b) {
    // One row serves for the whole table. Before round i, row[j] is the distance between the first
    // i-1 bytes of a and the first j of b, and diagonal saves the old row[j - 1] before it is
    // overwritten. Two swapped letters cost 2, as with "lable" and "label".
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

std::vector<std::string> propertyNames(const Value& schema) {
    std::vector<std::string> names;
    if (const Value* properties = member(schema, "properties"); properties != nullptr && properties->IsObject()) {
        for (const auto& property : properties->GetObject()) names.push_back(text(property.name));
    }
    return names;
}

}  // namespace

SchemaCheck::SchemaCheck() : SchemaCheck(kContentSchemaText) {}

// whole_ stays null when the text does not parse or is not an object, and check then reports that
// instead of passing the document. The parsed schema_ is kept beside it because the walk reads its
// keywords and follows its references.
SchemaCheck::SchemaCheck(const char* schemaText) {
    schema_.Parse(schemaText);
    if (!schema_.HasParseError() && schema_.IsObject()) whole_ = std::make_unique<rapidjson::SchemaDocument>(schema_);
}

std::string SchemaCheck::closestName(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best;
    // The limit starts one past the largest distance accepted: 2 edits for names up to 8 bytes, 3
    // for 9 to 11, 4 from 12. The comparison below is strict, so the first of equally close
    // candidates wins, and an empty result means none was close enough.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (const auto& candidate : candidates) {
        const std::size_t d = distance(name, candidate);
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

void SchemaCheck::check(const Value& document, Problems& out) {
    if (!whole_) {
        out.push_back(error("", "the content schema could not be read; nothing was checked against it"));
        return;
    }
    rapidjson::SchemaValidator validator(*whole_);
    if (document.Accept(validator)) return;
    // The caller's list may already hold problems, so only growth shows that the walk found
    // something.
    const std::size_t before = out.size();
    walk(document, schema_, "", out);
    if (out.size() != before) return;
    // A rule the walk does not follow: report what the validator saw.
    rapidjson::StringBuffer where;
    // Problem::pointer has no fragment sign, so "#/a/0" becomes "/a/0" and the root "#" becomes an
    // empty pointer.
    validator.GetInvalidDocumentPointer().StringifyUriFragment(where);
    std::string pointer = where.GetString();
    pointer.erase(0, 1);  // the leading '#'
    out.push_back(error(pointer, fmt::format("does not satisfy the schema's \"{}\"", validator.GetInvalidSchemaKeyword())));
}

// Follows references inside this schema, so "#/definitions/x" is looked up as "/definitions/x",
// and a chain of them is followed to its end, which it must have. A reference that leads nowhere
// returns the schema unchanged. The targets are nodes of schema_, so their addresses can serve as
// keys for leaves_.
const Value& SchemaCheck::resolve(const Value& schema) const {
    const Value* ref = member(schema, "$ref");
    if (ref == nullptr || !ref->IsString()) return schema;
    const std::string path = text(*ref);
    const Value* target = path.rfind('#', 0) == 0 ? rapidjson::Pointer(path.substr(1).c_str()).Get(schema_) : nullptr;
    return target != nullptr ? resolve(*target) : schema;
}

// Schema and value must agree before the walk descends. A string where the schema describes an
// object or array falls through to checkLeaf, which reports the wrong type.
void SchemaCheck::walk(const Value& value, const Value& schemaRef, const std::string& pointer, Problems& out) {
    const Value& schema = resolve(schemaRef);
    if (member(schema, "properties") != nullptr && value.IsObject()) {
        checkObject(value, schema, pointer, out);
        return;
    }
    const Value* items = member(schema, "items");
    if (items == nullptr || !value.IsArray()) {
        checkLeaf(value, schema, pointer, out);
        return;
    }
    // Arrays with an "items" schema do not reach checkLeaf, so their least length is tested here.
    // Entries of a too short array are still walked.
    if (const Value* least = member(schema, "minItems"); least != nullptr && value.Size() < least->GetUint()) {
        out.push_back(error(pointer, fmt::format("needs at least {} entr{}", least->GetUint(), least->GetUint() == 1 ? "y" : "ies")));
    }
    for (rapidjson::SizeType i = 0; i < value.Size(); ++i) walk(value[i], *items, fmt::format("{}/{}", pointer, i), out);
}

void SchemaCheck::checkObject(const Value& value, const Value& schema, const std::string& pointer, Problems& out) {
    const std::vector<std::string> known = propertyNames(schema);
    std::vector<std::string> unknown;
    for (const auto& field : value.GetObject()) {
        if (std::find(known.begin(), known.end(), text(field.name)) == known.end()) unknown.push_back(text(field.name));
    }
    if (const Value* required = member(schema, "required"); required != nullptr && required->IsArray()) {
        for (const auto& key : required->GetArray()) {
            if (value.HasMember(key)) continue;
            // Only keys the schema does not know are candidates, since a known key is not a
            // misspelling of another. With "title" required and "tilte" present, the distance is 2
            // and the message names "tilte".
            const std::string misspelt = closestName(text(key), unknown);
            out.push_back(error(pointer, misspelt.empty()
                                             ? fmt::format("missing the key \"{}\"", text(key))
                                             : fmt::format("missing the key \"{}\" (is \"{}\" meant to be it?)", text(key), misspelt)));
        }
    }
    const Value* additional = member(schema, "additionalProperties");
    // Unknown keys are reported only where the schema says false outright; without that they pass
    // silently.
    const bool closed = additional != nullptr && additional->IsFalse();
    std::set<std::string> seen;
    for (const auto& field : value.GetObject()) {
        const std::string name = text(field.name);
        const std::string path = pointer + "/" + DocumentLocations::escape(name);
        // The repeated value is not walked. DocumentLocations keeps the first occurrence for a
        // pointer, so findings about the second would be shown at the wrong place.
        if (!seen.insert(name).second) {
            Problem repeated = warning(path, fmt::format("the key \"{}\" appears twice; the game reads the first one", name));
            out.push_back(std::move(repeated));
            continue;
        }
        if (std::find(known.begin(), known.end(), name) != known.end()) {
            // The name came from this same "properties" object, so the lookup finds a member.
            walk(field.value, schema["properties"][field.name], path, out);
        } else if (closed) {
            const std::string closest = closestName(name, known);
            Problem stray = warning(path, closest.empty() ? fmt::format("unknown key \"{}\": the game ignores it", name)
                                                          : fmt::format("unknown key \"{}\": did you mean \"{}\"?", name, closest));
            // The name is what is wrong here, so the problem is placed at the key and not at its
            // value.
            stray.atKey = true;
            out.push_back(std::move(stray));
        }
    }
}

void SchemaCheck::checkLeaf(const Value& value, const Value& schema, const std::string& pointer, Problems& out) {
    // The compiled schema is cached by the address of its node, so an array of 100 numbers
    // compiles the schema of its entries once. This holds only while schema_ is neither changed
    // nor moved.
    auto& compiled = leaves_[&schema];
    if (!compiled) compiled = std::make_unique<rapidjson::SchemaDocument>(schema);
    rapidjson::SchemaValidator validator(*compiled);
    if (value.Accept(validator)) return;
    // The validator stops at the first keyword that fails, so a leaf yields one error even if it
    // breaks several rules. That keyword is present in the schema, which lets the branches below
    // read its value directly.
    const std::string keyword = validator.GetInvalidSchemaKeyword();
    std::string message;
    if (keyword == "type") {
        const std::string expected = expectedType(schema);
        // A quoted number gets its own message, as "expected an integer, found the string" would
        // not tell the author that removing the quotes is enough.
        if (value.IsString() && (expected == "an integer" || expected == "a number") && isNumberText(text(value))) {
            message = fmt::format("a number written as a string (\"{}\"): the game reads it as missing; write {} without quotes",
                                  text(value), text(value));
        } else {
            message = fmt::format("expected {}, found {}", expected, typeName(value));
        }
    } else if (keyword == "minimum") {
        message = fmt::format("{} is below the least allowed value {}", numberText(value), numberText(schema["minimum"]));
    } else if (keyword == "maximum") {
        message = fmt::format("{} is above the largest allowed value {}", numberText(value), numberText(schema["maximum"]));
    } else if (keyword == "enum") {
        message = fmt::format("{} is not one of {}", numberText(value), enumText(schema["enum"]));
    } else if (keyword == "minLength") {
        message = "must not be empty";
    } else if (keyword == "pattern" && text(schema["pattern"]) == "^https?://") {
        // The friendlier wording depends on the exact text of the pattern. If the schema's pattern
        // changes, the message falls back to the general one below.
        message = fmt::format("\"{}\" is not an http or https address", text(value));
    } else {
        message = fmt::format("does not satisfy the schema's \"{}\"", keyword);
    }
    // Each rejected leaf adds an error, which also keeps check from adding its general message.
    out.push_back(error(pointer, std::move(message)));
}

}  // namespace vornik::tools
