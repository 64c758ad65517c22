/*
 * Records host calls and callbacks in a file, one JSON object per line. Both kinds go through
 * write(), which stamps the director's frame count, formats the line and flushes it. A mutex
 * guards the file because entries can come from the game's thread and from a host's answer thread.
 * While no file is open, entries are dropped.
 */
#include "host/HostLog.h"

#include <cmath>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <utf8.h>

#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace host {

namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

void writeValue(JsonWriter& writer, const HostValue& value) {
    if (const auto* b = std::get_if<bool>(&value)) {
        writer.Bool(*b);
    } else if (const auto* i = std::get_if<int>(&value)) {
        writer.Int(*i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        // JSON has no NaN or infinity: those are written as null.
        if (std::isfinite(*f)) {
            // Widening shows the float's exact value, so 0.1f is written as 0.10000000149011612.
            writer.Double(static_cast<double>(*f));
        } else {
            writer.Null();
        }
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        // Texts from the content document may carry broken UTF-8; the line must stay JSON.
        const std::string text = utf8::is_valid(s->begin(), s->end()) ? *s : utf8::replace_invalid(*s);
        // The length is passed explicitly, so a zero byte inside the text does not cut it short.
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    } else {
        // Reached by the empty value, which stands for void.
        writer.Null();
    }
}

}  // namespace

HostLog& HostLog::shared() {
    static HostLog log;
    return log;
}

HostLog::~HostLog() { close(); }

bool HostLog::open(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Opening again ends the earlier log first. The "w" mode empties an existing file, and if
    // opening fails the log stays closed.
    if (file_ != nullptr) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) engine::log("host log: cannot open {}", path);
    return file_ != nullptr;
}

void HostLog::close() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    // Makes a second close do nothing, as when the destructor follows an explicit close().
    file_ = nullptr;
}

bool HostLog::isOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void HostLog::call(const std::string& name, const std::vector<HostValue>& args) { write("call", name, args); }

void HostLog::callback(const std::string& name, const std::vector<HostValue>& args) {
    write("callback", name, args);
}

// A call of showRectangle with 1 and 100 in frame 12 gives
// {"frame":12,"kind":"call","name":"showRectangle","args":[1,100.0]}. Without arguments the array
// is still written, empty.
std::string HostLog::formatLine(unsigned long frame, const std::string& kind, const std::string& name,
                                const std::vector<HostValue>& args) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("frame");
    writer.Uint64(frame);
    writer.Key("kind");
    writer.String(kind.c_str(), static_cast<rapidjson::SizeType>(kind.size()));
    writer.Key("name");
    writer.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
    writer.Key("args");
    writer.StartArray();
    for (const HostValue& value : args) writeValue(writer, value);
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

void HostLog::write(const char* kind, const std::string& name, const std::vector<HostValue>& args) {
    // Held through formatting and writing, so lines from two threads neither mix nor meet a file
    // being closed.
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return;
    std::string line = formatLine(engine::Director::getInstance()->getTotalFrames(), kind, name, args);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_);
    // Flushed line by line so that the entries so far survive if the program ends abruptly.
    std::fflush(file_);
}

}  // namespace host
