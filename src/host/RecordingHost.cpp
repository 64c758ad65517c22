/*
 * Stands in as the current host and keeps a list of the calls made to it, which tests can query,
 * while replies are sent back through the callbacks given at construction. onCall() logs a call,
 * records it and then tells the observer. One mutex guards the list and the observer; queries
 * return copies, so a result does not change when further calls arrive.
 */
#include "host/RecordingHost.h"

#include <stdexcept>
#include <thread>

#include "host/HostLog.h"
#include "host/five/FiveAd.h"

namespace host {

namespace {

// A test that asks about a name the contract does not have would otherwise see no calls.
void requireHostMethod(const std::string& name) {
    if (!isHostMethod(name)) throw std::invalid_argument("not a host method: " + name);
}

}  // namespace

RecordingHost::RecordingHost(HostCallbacks callbacks) : callbacks_(callbacks) {
    offerEveryMethod();
    // Both answers are read from the members at the time of the call, so a value changed after
    // construction takes effect.
    offer(methods::getLanguageCode, [this] { return languageCode_; });
    offer(methods::isReadyVideo, [this] { return videoReady_; });
    offerFivePlugin(five::FiveAd::plugin());
    setCurrentHost(this);
}

RecordingHost::~RecordingHost() {
    // Another host may have become current meanwhile; it must not be unset by the end of this one.
    if (currentHost() == this) setCurrentHost(nullptr);
}

void RecordingHost::leaveOut(const std::string& name) {
    requireHostMethod(name);
    // The name does not tell its class, so it is removed under both.
    methods_.remove(kActivityClass, name);
    methods_.remove(kReachabilityClass, name);
}

void RecordingHost::replyConfirm(bool positive, bool fromOtherThread) {
    fire(positive ? callbacks_.confirmPositive : callbacks_.confirmNegative, fromOtherThread);
}

void RecordingHost::replyVideo(bool success, bool fromOtherThread) {
    fire(success ? callbacks_.adstirSuccess : callbacks_.adstirFailed, fromOtherThread);
}

void RecordingHost::fire(void (*callback)(), bool fromOtherThread) {
    if (callback == nullptr) return;
    if (fromOtherThread) {
        // Joined at once, so the callback has finished when the reply returns. A callback that
        // waits for the calling thread would therefore hang.
        std::thread(callback).join();
    } else {
        callback();
    }
}

std::vector<RecordedCall> RecordingHost::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordedCall> RecordingHost::callsOf(const std::string& name) const {
    // Checked before the list is searched, so a misspelt name throws instead of counting as zero
    // calls; countOf() and screens() rely on this too.
    requireHostMethod(name);
    std::lock_guard lock(mutex_);
    std::vector<RecordedCall> result;
    for (const RecordedCall& call : calls_) {
        if (call.name == name) result.push_back(call);
    }
    return result;
}

size_t RecordingHost::countOf(const std::string& name) const { return callsOf(name).size(); }

std::vector<std::string> RecordingHost::screens() const {
    std::vector<std::string> result;
    for (const RecordedCall& call : callsOf(methods::sendScreen.name)) {
        if (!call.args.empty()) {
            // Calls without a first argument, or with one that is not text, are passed over.
            if (const auto* text = std::get_if<std::string>(&call.args[0])) result.push_back(*text);
        }
    }
    return result;
}

void RecordingHost::clear() {
    std::lock_guard lock(mutex_);
    // Only the list is emptied; the observer and the configured answers stay.
    calls_.clear();
}

void RecordingHost::onCall(const MethodSpec& method, const std::vector<HostValue>& args) {
    HostLog::shared().call(method.name, args);
    RecordedCall call{method.className, method.name, args};
    std::function<void(const RecordedCall&)> observer;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        observer = observer_;
    }
    // The observer is called on a copy and outside the lock. The mutex is not recursive, so an
    // observer that asks for calls() or replaces itself would otherwise deadlock.
    if (observer) observer(call);
}

void RecordingHost::setCallObserver(std::function<void(const RecordedCall&)> observer) {
    std::lock_guard lock(mutex_);
    observer_ = std::move(observer);
}

}  // namespace host
