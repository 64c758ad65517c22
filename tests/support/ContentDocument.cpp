/*
 * Builds a JSON content document from records added through chained calls. The adding methods
 * append to one vector per kind and return the same object, and json() walks those vectors in the
 * order of the calls, handing each record to the function that writes its kind. Nothing is checked
 * or merged on the way, so a stage id added twice gives two records.
 */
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

void put(Writer& out, const char* key, double value) {
    out.Key(key);
    out.Double(value);
}

// The length is passed along, so a zero character inside the text does not cut it short.
void put(Writer& out, const char* key, const std::string& value) {
    out.Key(key);
    out.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

/// The members of a record in the order given: key, value, key, value...
void fields(Writer&) {}
// Writes one pair, then calls itself with the rest until the empty overload ends it. The type of
// each value picks the put overload, and a key left without a value does not compile.
template <class Value, class... Rest>
void fields(Writer& out, const char* key, const Value& value, const Rest&... rest) {
    put(out, key, value);
    fields(out, rest...);
}

// The key and its array are written even for an empty vector. The write function must put out
// exactly one complete JSON value per record.
template <class Record, class Write>
void writeList(Writer& out, const char* key, const std::vector<Record>& records, Write write) {
    out.Key(key);
    out.StartArray();
    for (const Record& record : records) write(out, record);
    out.EndArray();
}

void writeSection(Writer& out, const RiddleSection& s) {
    out.StartObject();
    fields(out, "sectionId", s.sectionId, "sectionName", s.sectionName, "question", s.question, "answer", s.answer,
           "answer_image", s.answerImage, "hint", s.hint, "answer_x", s.answerX, "answer_y", s.answerY,
           "answer_w", s.answerW, "answer_h", s.answerH);
    out.EndObject();
}

void writeRiddle(Writer& out, const RiddleStage& stage) {
    out.StartObject();
    fields(out, "stageId", stage.stageId, "stageName", stage.stageName, "illust", stage.illust);
    writeList(out, "section", stage.sections, writeSection);
    out.EndObject();
}

void writeWord(Writer& out, const WordStage& stage) {
    constexpr size_t kTiles = 14;
    out.StartObject();
    fields(out, "stageId", stage.stageId, "stageName", stage.stageName, "illust", stage.illust, "question",
           stage.question, "answer", stage.answer, "answerImg", stage.answerImg, "hint", stage.hint, "word",
           stage.word);
    // W0 to W13 are written whatever the number of tiles: with three tiles, W0 to W2 carry them
    // and W3 to W13 are empty strings. Tiles from the fifteenth on are left out.
    for (size_t k = 0; k < kTiles; ++k) {
        put(out, ("W" + std::to_string(k)).c_str(), k < stage.tiles.size() ? stage.tiles[k] : std::string());
    }
    out.EndObject();
}

void writeQuestion(Writer& out, const DateQuestion& question) {
    out.StartObject();
    fields(out, "sectionId", question.sectionId, "type", question.type, "text_question", question.question);
    // Keys count from 1 while the vector counts from 0, so choices[0] becomes text_answer_1.
    // Choices and scores are looped over separately and may differ in number.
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
    // first_open goes out as the number 1 or 0, not as a JSON true or false.
    fields(out, "stageId", stage.stageId, "charaId", stage.charaId, "name", stage.name, "first_open",
           stage.firstOpen ? 1 : 0, "gender", stage.gender, "age", stage.age, "bg", stage.bg, "clear_score",
           stage.clearScore);
    writeList(out, "section", stage.sections, writeQuestion);
    out.EndObject();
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

// Appends without looking for the key, so a key given twice appears twice in the written object.
ContentDocument& ContentDocument::status(std::string key, int value) {
    switches_.emplace_back(std::move(key), value);
    return *this;
}

ContentDocument& ContentDocument::status(std::string key, std::string value) {
    switches_.emplace_back(std::move(key), std::move(value));
    return *this;
}

// The order of the pair counts: json() writes the first number as "avarage", spelt that way in the
// document, and the second as "appear".
ContentDocument& ContentDocument::trapTiming(double avarage, double appear) {
    trapTimings_.emplace_back(avarage, appear);
    return *this;
}

std::string ContentDocument::json() const {
    rapidjson::StringBuffer buffer;
    Writer out(buffer);
    out.StartObject();
    // These five lists are present in every document, as empty arrays when nothing was added.
    writeList(out, "data", stories_, [](Writer& w, const Story& story) {
        w.StartObject();
        fields(w, "stageId", story.stageId, "stageName", story.stageName, "text", story.text, "illust", story.illust);
        w.EndObject();
    });
    writeList(out, "data_quilo", riddles_, writeRiddle);
    writeList(out, "data_moji", words_, writeWord);
    writeList(out, "data_date", dates_, writeDate);
    writeList(out, "chara", charas_, [](Writer& w, const std::pair<int, std::string>& chara) {
        w.StartObject();
        fields(w, "charaId", chara.first, "text", chara.second);
        w.EndObject();
    });
    // Unlike the lists above, the switches are left out altogether when none were set, so a reader
    // finds no "status_android" member instead of an empty object.
    if (!switches_.empty()) {
        out.Key("status_android");
        out.StartObject();
        for (const auto& [name, value] : switches_) {
            const char* key = name.c_str();
            // The type held picks the put overload: a switch set to the int 1 is written as the
            // number 1, one set to the text "1" as a string.
            std::visit([&out, key](const auto& v) { put(out, key, v); }, value);
        }
        out.EndObject();
    }
    // Left out in the same way when no timing was added, so there is no empty "trap_android"
    // array.
    if (!trapTimings_.empty()) {
        writeList(out, "trap_android", trapTimings_, [](Writer& w, const std::pair<double, double>& timing) {
            w.StartObject();
            fields(w, "avarage", timing.first, "appear", timing.second);
            w.EndObject();
        });
    }
    out.EndObject();
    // The text is copied into the returned string before the buffer goes away. The stored records
    // stay as they were, so more can be added and json() called again.
    return buffer.GetString();
}

}  // namespace vornik::test
