/*
 * Turns host calls and callbacks into single JSON lines and appends them to one shared file or
 * named pipe. call() and callback() both go through write(), which stamps the line with the
 * director's frame count, has formatLine() build it and flushes it at once. Nothing is written
 * until open() has succeeded. One mutex guards the stream and its path during opening, writing and
 * closing, so lines from different threads do not mix.
 */
#include "host/HostLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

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
            // The float is widened as it is, so 0.5f is written as 0.5 but 0.1f as
            // 0.10000000149011612.
            writer.Double(static_cast<double>(*f));
        } else {
            writer.Null();
        }
    } else if (const auto* s = std::get_if<std::string>(&value)) {
        // Texts from the content document may carry broken UTF-8; the line must stay JSON.
        const std::string text = utf8::is_valid(s->begin(), s->end()) ? *s : utf8::replace_invalid(*s);
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    } else {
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
    if (file_ != nullptr && path == path_) {
        // Emptied where it is: a named pipe is not opened a second time.
        std::fflush(file_);
        // Truncating leaves the stream's position where it was; without the rewind the next line
        // would land behind a gap of zero bytes. A pipe cannot be truncated: the call fails there
        // and the position is left alone.
        if (::ftruncate(::fileno(file_), 0) == 0) std::rewind(file_);
        writeFailed_ = false;
        return true;
    }
    // The old stream goes before the new path is tried, so a failed open leaves the log closed
    // rather than still writing to the former file.
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
    writeFailed_ = false;
    // O_NONBLOCK makes opening a pipe for writing fail with ENXIO when nobody reads it, where a
    // plain open would block until a reader came.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        openProblem_ = errno == ENXIO ? std::string("is a pipe with no reader; start its reader first")
                                      : std::string("cannot be opened for writing: ") + std::strerror(errno);
        return false;
    }
    // Once open, lines wait for a slow reader rather than being dropped.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file_ = ::fdopen(fd, "w");
    // The stream owns the descriptor only once fdopen succeeds, and fclose then closes both. On
    // failure the descriptor has to be closed by hand.
    if (file_ == nullptr) {
        ::close(fd);
        openProblem_ = "cannot be opened for writing";
        return false;
    }
    path_ = path;
    return true;
}

void HostLog::close() {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    path_.clear();
}

bool HostLog::isOpen() const {
    std::lock_guard lock(mutex_);
    return file_ != nullptr;
}

void HostLog::call(const std::string& name, const std::vector<HostValue>& args) { write("call", name, args); }

void HostLog::callback(const std::string& name, const std::vector<HostValue>& args) {
    write("callback", name, args);
}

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
    std::lock_guard lock(mutex_);
    if (file_ == nullptr) return;
    std::string line = formatLine(engine::Director::getInstance()->getTotalFrames(), kind, name, args);
    line += '\n';
    const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    // The mark stays set until the next open or reopen, so a full disk is reported once and not
    // for every line.
    if (!written && !writeFailed_) {
        writeFailed_ = true;
        engine::log("host log: cannot write to {}: {}; lines may be missing from it", path_, std::strerror(errno));
    }
    if (!written) std::clearerr(file_);
}

}  // namespace host
