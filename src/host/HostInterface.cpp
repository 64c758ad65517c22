/*
 * Routes the game's calls to whichever host is current. Methods are found by exact class, name and
 * signature, and the single pointer gHost is not owned, so a host must clear it before it dies.
 */
#include "host/HostInterface.h"

namespace host {

namespace {
Host* gHost = nullptr;
}

// Adding a key that exists replaces its function.
void MethodTable::add(const MethodSpec& method, HostFunction fn) {
    methods_[{method.className, method.name, method.signature}] = std::move(fn);
}

void MethodTable::remove(const std::string& className, const std::string& name) {
    for (auto it = methods_.begin(); it != methods_.end();) {
        if (std::get<0>(it->first) == className && std::get<1>(it->first) == name) {
            // erase returns the next entry, as the erased iterator is no longer valid.
            it = methods_.erase(it);
        } else {
            ++it;
        }
    }
}

const HostFunction* MethodTable::find(const std::string& className, const std::string& name,
                                      const std::string& signature) const {
    auto it = methods_.find({className, name, signature});
    return it == methods_.end() ? nullptr : &it->second;
}

// The empty handlers still pass through offer, so these calls reach onCall and queries answer R{}.
void Host::offerEveryMethod() {
    forEachHostMethod([this](const auto& method) { offer(method, [](const auto&...) {}); });
}

void Host::onCall(const MethodSpec&, const std::vector<HostValue>&) {}

void setCurrentHost(Host* host) { gHost = host; }

Host* currentHost() { return gHost; }

five::Plugin* currentFivePlugin() { return gHost != nullptr ? gHost->fivePlugin() : nullptr; }

// A void method that ran returns an empty HostValue, which is distinct from std::nullopt.
std::optional<HostValue> callHost(const std::string& className, const std::string& name,
                                  const std::string& signature, const std::vector<HostValue>& args) {
    if (gHost == nullptr) return std::nullopt;
    const HostFunction* fn = gHost->methods().find(className, name, signature);
    if (fn == nullptr) return std::nullopt;
    return (*fn)(args);
}

}  // namespace host
