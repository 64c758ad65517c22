#pragma once
// A host for tests: answers every host method the game calls, records each call with its
// arguments (also to the host log when that is open), can leave methods out, and replies to
// confirmations and videos when told. Its Five plugin is the SDK stand-in.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/HostInterface.h"

namespace host {

struct RecordedCall {
    std::string className;
    std::string name;
    std::vector<HostValue> args;
};

class RecordingHost : public Host {
public:
    /// Registers every method of the host activity and the reachability class; installs the
    /// game's callbacks so that replies can be sent. Becomes the current host while alive.
    explicit RecordingHost(HostCallbacks callbacks = {});
    ~RecordingHost() override;

    /// Removes a method from the table, as a host that lacks it. Names that are not methods
    /// of the contract throw std::invalid_argument, here and in callsOf and countOf.
    void leaveOut(const std::string& name);

    // Answers to queries ---------------------------------------------------------------------
    void setLanguageCode(const std::string& code) { languageCode_ = code; }
    void setVideoReady(bool ready) { videoReady_ = ready; }

    // Replies, as the host would send them (optionally from another thread) -----------------
    void replyConfirm(bool positive, bool fromOtherThread = false);
    void replyVideo(bool success, bool fromOtherThread = false);

    // What was called ----------------------------------------------------------------------
    std::vector<RecordedCall> calls() const;
    /// The calls of one method, in order.
    std::vector<RecordedCall> callsOf(const std::string& name) const;
    size_t countOf(const std::string& name) const;
    /// The string arguments of every sendScreen call, in order.
    std::vector<std::string> screens() const;
    void clear();
    /// Called with every call as it is recorded (clear() does not stop it; empty: none).
    void setCallObserver(std::function<void(const RecordedCall&)> observer);

protected:
    /// Records the call and writes it to the host log.
    void onCall(const MethodSpec& method, const std::vector<HostValue>& args) override;

private:
    void fire(void (*callback)(), bool fromOtherThread);

    HostCallbacks callbacks_;
    mutable std::mutex mutex_;
    std::vector<RecordedCall> calls_;
    std::function<void(const RecordedCall&)> observer_;
    std::string languageCode_ = "jp";
    bool videoReady_ = true;
};

}  // namespace host
