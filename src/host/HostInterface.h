#pragma once
// The host activity as the game sees it: a table of named static methods, looked up by
// class, name and signature, the way an app calls into its platform side.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace host {

/// Host class names the game calls.
inline constexpr const char* kActivityClass = "AppActivity";
inline constexpr const char* kReachabilityClass = "ReachabilityManager";

/// An argument or result: nothing (void), boolean, int, 32-bit float or UTF-8 string.
using HostValue = std::variant<std::monostate, bool, int, float, std::string>;

/// Signatures are written "(ARGS)R" with one letter per kind: Z boolean, I int, F float,
/// S string, V void (result only). Example: showRectangle(int, float) is "(IF)V".
using HostFunction = std::function<HostValue(const std::vector<HostValue>& args)>;

/// The methods a host offers. A method the table lacks is simply absent: the caller's
/// operation then does nothing and queries answer their defaults.
class MethodTable {
public:
    void add(const std::string& className, const std::string& name, const std::string& signature, HostFunction fn);
    void remove(const std::string& className, const std::string& name);
    /// nullptr when there is no method of that class, name and signature.
    const HostFunction* find(const std::string& className, const std::string& name, const std::string& signature) const;

private:
    std::map<std::tuple<std::string, std::string, std::string>, HostFunction> methods_;
};

/// A host activity: owns its method table.
class Host {
public:
    virtual ~Host() = default;
    MethodTable& methods() { return methods_; }
    const MethodTable& methods() const { return methods_; }

protected:
    MethodTable methods_;
};

/// The host the game talks to (not owned); nullptr means no host: every call does nothing.
void setCurrentHost(Host* host);
Host* currentHost();

/// Calls a host method; std::nullopt when there is no host or no such method.
std::optional<HostValue> callHost(const std::string& className, const std::string& name,
                                  const std::string& signature, const std::vector<HostValue>& args);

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

}  // namespace host
