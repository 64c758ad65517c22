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

    /// Opens the file, truncating it, without waiting for a reader (a named pipe nobody reads
    /// is refused); false (and the log stays closed) when it cannot be opened, with the reason
    /// in openProblem(). A log open at the same path already is emptied where it is, not
    /// opened again: the command line opens it once, to check it, and the host then writes to it.
    bool open(const std::string& path);
    /// Why the last open failed.
    const std::string& openProblem() const { return openProblem_; }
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
    std::string path_;
    std::string openProblem_;
    bool writeFailed_ = false;  // a write failed: said once in the game's log
};

}  // namespace host
