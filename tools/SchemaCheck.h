// Checks a content document against the JSON Schema of docs/content.schema.json: required
// and unknown keys, types and ranges, every problem at once.
#pragma once

#include "ContentProblem.h"

#include <rapidjson/document.h>
#include <rapidjson/schema.h>

#include <map>
#include <memory>

namespace vornik::tools {

class SchemaCheck {
public:
    /// The schema the checker is built with (docs/content.schema.json).
    SchemaCheck();
    /// Another schema text (tests); an unparseable one checks nothing and says so.
    explicit SchemaCheck(const char* schemaText);
    SchemaCheck(const SchemaCheck&) = delete;
    SchemaCheck& operator=(const SchemaCheck&) = delete;

    /// Appends one problem per schema violation, in no particular order.
    void check(const rapidjson::Value& document, Problems& out);

    /// The closest of the candidates to a misspelt name, or "" when none is close.
    static std::string closestName(const std::string& name, const std::vector<std::string>& candidates);

private:
    const rapidjson::Value& resolve(const rapidjson::Value& schema) const;
    void walk(const rapidjson::Value& value, const rapidjson::Value& schema, const std::string& pointer, Problems& out);
    void checkObject(const rapidjson::Value& value, const rapidjson::Value& schema, const std::string& pointer,
                     Problems& out);
    void checkLeaf(const rapidjson::Value& value, const rapidjson::Value& schema, const std::string& pointer,
                   Problems& out);

    rapidjson::Document schema_;
    std::unique_ptr<rapidjson::SchemaDocument> whole_;
    // Compiled schemas of single values, by the schema value they come from.
    std::map<const rapidjson::Value*, std::unique_ptr<rapidjson::SchemaDocument>> leaves_;
};

}  // namespace vornik::tools
