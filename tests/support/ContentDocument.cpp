#include "support/ContentDocument.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace vornik::test {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void put(Writer& out, const char* key, int value) {
    out.Key(key);
    out.Int(value);
}

void put(Writer& out, const char* key, const std::string& value) {
    out.Key(key);
    out.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void writeSection(Writer& out, const RiddleSection& section) {
    out.StartObject();
    put(out, "sectionId", section.sectionId);
    put(out, "sectionName", section.sectionName);
    put(out, "question", section.question);
    put(out, "answer", section.answer);
    put(out, "answer_image", section.answerImage);
    put(out, "hint", section.hint);
    put(out, "answer_x", section.answerX);
    put(out, "answer_y", section.answerY);
    put(out, "answer_w", section.answerW);
    put(out, "answer_h", section.answerH);
    out.EndObject();
}

void writeRiddle(Writer& out, const RiddleStage& stage) {
    out.StartObject();
    put(out, "stageId", stage.stageId);
    put(out, "stageName", stage.stageName);
    put(out, "illust", stage.illust);
    out.Key("section");
    out.StartArray();
    for (const RiddleSection& section : stage.sections) writeSection(out, section);
    out.EndArray();
    out.EndObject();
}

void writeWord(Writer& out, const WordStage& stage) {
    constexpr size_t kTiles = 14;
    out.StartObject();
    put(out, "stageId", stage.stageId);
    put(out, "stageName", stage.stageName);
    put(out, "illust", stage.illust);
    put(out, "question", stage.question);
    put(out, "answer", stage.answer);
    put(out, "answerImg", stage.answerImg);
    put(out, "hint", stage.hint);
    put(out, "word", stage.word);
    for (size_t k = 0; k < kTiles; ++k) {
        put(out, ("W" + std::to_string(k)).c_str(), k < stage.tiles.size() ? stage.tiles[k] : std::string());
    }
    out.EndObject();
}

void writeQuestion(Writer& out, const DateQuestion& question) {
    out.StartObject();
    put(out, "sectionId", question.sectionId);
    put(out, "type", question.type);
    put(out, "text_question", question.question);
    for (size_t k = 0; k < question.choices.size(); ++k) {
        put(out, ("text_answer_" + std::to_string(k + 1)).c_str(), question.choices[k]);
    }
    for (size_t k = 0; k < question.scores.size(); ++k) {
        put(out, ("score" + std::to_string(k + 1)).c_str(), question.scores[k]);
    }
    out.EndObject();
}

void writeDate(Writer& out, const DateStage& stage) {
    out.StartObject();
    put(out, "stageId", stage.stageId);
    put(out, "charaId", stage.charaId);
    put(out, "name", stage.name);
    put(out, "first_open", stage.firstOpen ? 1 : 0);
    put(out, "gender", stage.gender);
    put(out, "age", stage.age);
    put(out, "bg", stage.bg);
    put(out, "clear_score", stage.clearScore);
    out.Key("section");
    out.StartArray();
    for (const DateQuestion& question : stage.sections) writeQuestion(out, question);
    out.EndArray();
    out.EndObject();
}

template <class Record, class Write>
void writeList(Writer& out, const char* key, const std::vector<Record>& records, Write write) {
    out.Key(key);
    out.StartArray();
    for (const Record& record : records) write(out, record);
    out.EndArray();
}

}  // namespace

ContentDocument& ContentDocument::story(int stageId, std::string stageName, std::string text, std::string illust) {
    stories_.push_back({stageId, std::move(stageName), std::move(text), std::move(illust)});
    return *this;
}

ContentDocument& ContentDocument::riddle(RiddleStage stage) {
    riddles_.push_back(std::move(stage));
    return *this;
}

ContentDocument& ContentDocument::word(WordStage stage) {
    words_.push_back(std::move(stage));
    return *this;
}

ContentDocument& ContentDocument::date(DateStage stage) {
    dates_.push_back(std::move(stage));
    return *this;
}

ContentDocument& ContentDocument::chara(int charaId, std::string text) {
    charas_.emplace_back(charaId, std::move(text));
    return *this;
}

ContentDocument& ContentDocument::status(std::string key, int value) {
    switches_.emplace_back(std::move(key), value);
    return *this;
}

ContentDocument& ContentDocument::status(std::string key, std::string value) {
    switches_.emplace_back(std::move(key), std::move(value));
    return *this;
}

ContentDocument& ContentDocument::trapTiming(double avarage, double appear) {
    trapTimings_.emplace_back(avarage, appear);
    return *this;
}

std::string ContentDocument::json() const {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    writeList(out, "data", stories_, [](Writer& w, const Story& story) {
        w.StartObject();
        put(w, "stageId", story.stageId);
        put(w, "stageName", story.stageName);
        put(w, "text", story.text);
        put(w, "illust", story.illust);
        w.EndObject();
    });
    writeList(out, "data_quilo", riddles_, writeRiddle);
    writeList(out, "data_moji", words_, writeWord);
    writeList(out, "data_date", dates_, writeDate);
    writeList(out, "chara", charas_, [](Writer& w, const std::pair<int, std::string>& chara) {
        w.StartObject();
        put(w, "charaId", chara.first);
        put(w, "text", chara.second);
        w.EndObject();
    });
    if (!switches_.empty()) {
        out.Key("status_android");
        out.StartObject();
        for (const auto& [key, value] : switches_) {
            std::visit([&out, &key](const auto& v) { put(out, key.c_str(), v); }, value);
        }
        out.EndObject();
    }
    if (!trapTimings_.empty()) {
        writeList(out, "trap_android", trapTimings_, [](Writer& w, const std::pair<double, double>& timing) {
            w.StartObject();
            w.Key("avarage");
            w.Double(timing.first);
            w.Key("appear");
            w.Double(timing.second);
            w.EndObject();
        });
    }
    out.EndObject();
    return buffer.GetString();
}

}  // namespace vornik::test
