#include "ContentChecker.h"

#include <fmt/format.h>

#include <set>

namespace vornik::tools {
namespace {

using rapidjson::Value;

const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const Value& arrayOrEmpty(const Value& object, const char* key) {
    static const Value empty(rapidjson::kArrayType);
    const Value* v = member(object, key);
    return v != nullptr && v->IsArray() ? *v : empty;
}

int intOr(const Value& object, const char* key, int fallback) {
    const Value* v = member(object, key);
    return v != nullptr && v->IsInt() ? v->GetInt() : fallback;
}

std::string stringOr(const Value& object, const char* key) {
    const Value* v = member(object, key);
    return v != nullptr && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// Stage ids must be covered by the story list: the title scene counts stages by it and every
// stage shows its story record as the opening overlay.
void checkStoryRecords(const Value& document, std::vector<std::string>& problems) {
    std::set<int> stories;
    for (const auto& story : arrayOrEmpty(document, "data").GetArray()) {
        const int id = intOr(story, "stageId", -1);
        if (!stories.insert(id).second) problems.push_back(fmt::format("story {}: listed twice", id));
        if (stringOr(story, "illust").empty()) problems.push_back(fmt::format("story {}: no illustration", id));
    }
    for (int id = 1; id <= int(stories.size()); ++id) {
        if (!stories.contains(id)) problems.push_back(fmt::format("story ids are not 1..{}: {} is missing", stories.size(), id));
    }
    for (const char* kind : {"data_quilo", "data_moji", "data_date"}) {
        for (const auto& stage : arrayOrEmpty(document, kind).GetArray()) {
            const int id = intOr(stage, "stageId", -1);
            if (!stories.contains(id)) problems.push_back(fmt::format("stage {}: no story record", id));
        }
    }
}

const Value* riddleArt(const Value* art, const std::string& illust) {
    if (art == nullptr) return nullptr;
    const Value* riddles = member(*art, "riddles");
    return riddles == nullptr ? nullptr : member(*riddles, illust.c_str());
}

void checkRiddles(const Value& document, const Value* art, std::vector<std::string>& problems) {
    for (const auto& stage : arrayOrEmpty(document, "data_quilo").GetArray()) {
        const int id = intOr(stage, "stageId", -1);
        const std::string illust = stringOr(stage, "illust");
        const Value* picture = riddleArt(art, illust);
        if (art != nullptr && picture == nullptr) {
            problems.push_back(fmt::format("stage {}: no art for illustration '{}'", id, illust));
        }
        const auto& sections = arrayOrEmpty(stage, "section");
        if (sections.Empty()) problems.push_back(fmt::format("stage {}: picture riddle without sections", id));
        for (const auto& section : sections.GetArray()) {
            const int n = intOr(section, "sectionId", 0);
            for (const char* key : {"sectionName", "question", "answer", "answer_image", "hint"}) {
                if (const Value* v = member(section, key); v == nullptr || !v->IsString()) {
                    problems.push_back(fmt::format("stage {} section {}: '{}' must be a string", id, n, key));
                }
            }
            const int w = intOr(section, "answer_w", 0), h = intOr(section, "answer_h", 0);
            const int left = intOr(section, "answer_x", 0) - w / 2, top = intOr(section, "answer_y", 0) - h / 2;
            if (w <= 0 || h <= 0) problems.push_back(fmt::format("stage {} section {}: empty answer rectangle", id, n));
            if (picture == nullptr) continue;
            if (left < 0 || top < 0 || left + w > intOr(*picture, "width", 0) || top + h > intOr(*picture, "height", 0)) {
                problems.push_back(fmt::format("stage {} section {}: answer rectangle leaves the illustration", id, n));
            }
            bool drawn = false;
            for (const auto& object : arrayOrEmpty(*picture, "objects").GetArray()) {
                drawn |= intOr(object, "x", -1) == left && intOr(object, "y", -1) == top && intOr(object, "w", -1) == w &&
                         intOr(object, "h", -1) == h;
            }
            if (!drawn) problems.push_back(fmt::format("stage {} section {}: no object is drawn at the answer rectangle", id, n));
        }
    }
}

// The word must be spelled by concatenating some of the tiles; each tile used at most once.
bool spells(const std::string& word, std::vector<std::string> tiles) {
    if (word.empty()) return true;
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::string tile = tiles[i];
        if (tile.empty() || word.compare(0, tile.size(), tile) != 0) continue;
        tiles.erase(tiles.begin() + std::ptrdiff_t(i));
        if (spells(word.substr(tile.size()), tiles)) return true;
        tiles.insert(tiles.begin() + std::ptrdiff_t(i), tile);
    }
    return false;
}

void checkWords(const Value& document, std::vector<std::string>& problems) {
    for (const auto& stage : arrayOrEmpty(document, "data_moji").GetArray()) {
        const int id = intOr(stage, "stageId", -1);
        std::vector<std::string> tiles;
        for (int i = 0; i < 14; ++i) {
            const std::string key = fmt::format("W{}", i);
            const Value* v = member(stage, key.c_str());
            if (v == nullptr || !v->IsString()) problems.push_back(fmt::format("stage {}: '{}' must be a string", id, key));
            tiles.push_back(stringOr(stage, key.c_str()));
        }
        const std::string word = stringOr(stage, "word");
        if (word.empty()) problems.push_back(fmt::format("stage {}: empty word", id));
        if (!spells(word, tiles)) problems.push_back(fmt::format("stage {}: the tiles cannot spell '{}'", id, word));
    }
}

void checkDates(const Value& document, std::vector<std::string>& problems) {
    for (const auto& stage : arrayOrEmpty(document, "data_date").GetArray()) {
        const int id = intOr(stage, "stageId", -1);
        const auto& questions = arrayOrEmpty(stage, "section");
        if (questions.Empty()) problems.push_back(fmt::format("stage {}: date without questions", id));
        int best = 0;
        for (const auto& question : questions.GetArray()) {
            int top = 0;
            for (int i = 1; i <= 4; ++i) {
                const int score = intOr(question, fmt::format("score{}", i).c_str(), -1);
                if (score < 0 || score > 2) problems.push_back(fmt::format("stage {}: score{} is not 0, 1 or 2", id, i));
                if (!member(question, fmt::format("text_answer_{}", i).c_str())) {
                    problems.push_back(fmt::format("stage {}: text_answer_{} is missing", id, i));
                }
                top = std::max(top, score);
            }
            best += top;
        }
        if (intOr(stage, "clear_score", 0) > best) problems.push_back(fmt::format("stage {}: clear score cannot be reached", id));
    }
}

}  // namespace

std::vector<std::string> ContentChecker::check(const Value& document, const Value* art) {
    std::vector<std::string> problems;
    if (!document.IsObject()) return {"the document is not a JSON object"};
    checkStoryRecords(document, problems);
    checkRiddles(document, art, problems);
    checkWords(document, problems);
    checkDates(document, problems);
    return problems;
}

}  // namespace vornik::tools
