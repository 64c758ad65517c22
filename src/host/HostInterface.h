#pragma once
// The host activity as the game sees it: a table of named static methods, looked up by
// class, name and signature, the way an app calls into its platform side. The methods are
// those of host/HostMethods.h; the typed helpers below call and offer them by their constant.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "host/HostMethods.h"

namespace five {
class Plugin;
}

namespace host {

/// An argument or result: nothing (void), boolean, int, 32-bit float or UTF-8 string.
using HostValue = std::variant<std::monostate, bool, int, float, std::string>;

using HostFunction = std::function<HostValue(const std::vector<HostValue>& args)>;

/// The argument at the index when it is of the kind asked, else the kind's empty value.
template <class T>
T argumentAt(const std::vector<HostValue>& args, size_t index) {
    if (index >= args.size()) return T{};
    const T* value = std::get_if<T>(&args[index]);
    return value != nullptr ? *value : T{};
}

/// The methods a host offers. A method the table lacks is simply absent: the caller's
/// operation then does nothing and queries answer their defaults.
class MethodTable {
public:
    void add(const MethodSpec& method, HostFunction fn);
    /// Removes every signature of the name in the class.
    void remove(const std::string& className, const std::string& name);
    /// nullptr when there is no method of that class, name and signature.
    const HostFunction* find(const std::string& className, const std::string& name, const std::string& signature) const;

private:
    std::map<std::tuple<std::string, std::string, std::string>, HostFunction> methods_;
};

/// A host activity: owns its method table, whose methods call back into the host.
class Host {
public:
    Host() = default;
    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    MethodTable& methods() { return methods_; }
    const MethodTable& methods() const { return methods_; }
    /// The Five SDK plugin the host runs (not owned); nullptr when it has none.
    five::Plugin* fivePlugin() const { return fivePlugin_; }

protected:
    void offerFivePlugin(five::Plugin& plugin) { fivePlugin_ = &plugin; }

    /// Offers the method with a handler taking its arguments as C++ values (a handler that
    /// returns nothing answers a query with the kind's empty value). Every call is shown to
    /// onCall before the handler runs.
    template <class R, class... Args, class Handler>
    void offer(const Method<R(Args...)>& method, Handler handler);
    /// Offers every method of the contract as doing nothing, for the host to override the
    /// ones it answers.
    void offerEveryMethod();
    /// Sees every call of an offered method, before its handler (the host log, the record).
    virtual void onCall(const MethodSpec& method, const std::vector<HostValue>& args);

    MethodTable methods_;

private:
    five::Plugin* fivePlugin_ = nullptr;

    template <class R, class... Args, class Handler, size_t... Index>
    static HostValue invoke(Handler& handler, const std::vector<HostValue>& args, std::index_sequence<Index...>);
};

/// The host the game talks to (not owned); nullptr means no host: every call does nothing.
void setCurrentHost(Host* host);
Host* currentHost();

/// The current host's Five plugin; nullptr when there is no host or it has none.
five::Plugin* currentFivePlugin();

/// Calls a host method by class, name and signature; std::nullopt when there is no host or
/// no such method.
std::optional<HostValue> callHost(const std::string& className, const std::string& name,
                                  const std::string& signature, const std::vector<HostValue>& args);

/// Calls a method of the contract; false when there is no host or it lacks the method.
template <class... Args>
bool callHost(const Method<void(Args...)>& method, std::type_identity_t<Args>... args) {
    return callHost(method.className, method.name, method.signature, {HostValue(std::move(args))...}).has_value();
}

/// The host's answer to a query of the contract; the fallback when there is no host, no
/// such method or an answer of another kind.
template <class R, class... Args>
R askHost(const Method<R(Args...)>& method, std::type_identity_t<R> fallback, std::type_identity_t<Args>... args) {
    const std::optional<HostValue> answer =
        callHost(method.className, method.name, method.signature, {HostValue(std::move(args))...});
    if (!answer) return fallback;
    if (const R* value = std::get_if<R>(&*answer)) return *value;
    return fallback;
}

/// The game's exported callbacks, as the desktop host calls them (wired by the executable).
struct HostCallbacks {
    void (*adstirSuccess)() = nullptr;
    void (*adstirFailed)() = nullptr;
    void (*confirmPositive)() = nullptr;
    void (*confirmNegative)() = nullptr;
    void (*rakutenPortalClose)() = nullptr;
    void (*adDidCompletePlaying)() = nullptr;
    bool (*useOtherRectangleId)() = nullptr;
};

template <class R, class... Args, class Handler>
void Host::offer(const Method<R(Args...)>& method, Handler handler) {
    const MethodSpec spec = method.spec();
    methods_.add(spec, [this, spec, handler = std::move(handler)](const std::vector<HostValue>& args) mutable {
        onCall(spec, args);
        return invoke<R, Args...>(handler, args, std::index_sequence_for<Args...>{});
    });
}

template <class R, class... Args, class Handler, size_t... Index>
HostValue Host::invoke(Handler& handler, const std::vector<HostValue>& args, std::index_sequence<Index...>) {
    if constexpr (std::is_void_v<std::invoke_result_t<Handler&, Args...>>) {
        handler(argumentAt<Args>(args, Index)...);
        if constexpr (std::is_void_v<R>) {
            return HostValue();
        } else {
            return HostValue(R{});
        }
    } else {
        return HostValue(R(handler(argumentAt<Args>(args, Index)...)));
    }
}

}  // namespace host
