#pragma once
// The host log: one JSON line for every host call and every host callback, so that a
// script or a person can see what the game asked of the platform and what came back.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "host/HostInterface.h"

namespace host {

class HostLog {
public:
    /// The log shared by the desktop host and the ad SDK stand-in; closed until opened.
    static HostLog& shared();

    /// Opens the file, truncating it; false (and the log stays closed) when it cannot be opened.
    bool open(const std::string& path);
    void close();
    bool isOpen() const;

    /// Appends a "call" line stamped with the director's frame count (main thread).
    void call(const std::string& name, const std::vector<HostValue>& args = {});
    /// Appends a "callback" line stamped with the director's frame count (main thread).
    void callback(const std::string& name, const std::vector<HostValue>& args = {});

    /// One line without its line break: {"frame":N,"kind":"...","name":"...","args":[...]}.
    static std::string formatLine(unsigned long frame, const std::string& kind, const std::string& name,
                                  const std::vector<HostValue>& args);

    ~HostLog();

private:
    HostLog() = default;
    void write(const char* kind, const std::string& name, const std::vector<HostValue>& args);

    mutable std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace host
