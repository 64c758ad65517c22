#pragma once
// Every method the game calls on the host, declared once. The list below gives each method
// its class, its name (the identifier, spelled once) and its C++ type; the bridge's
// signature text ("(IF)V") is derived from the type. The game calls `methods::openURL`, the
// hosts offer `methods::openURL`: a name that is not on the list does not compile.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace host {

/// Host class names the game calls.
inline constexpr const char* kActivityClass = "AppActivity";
inline constexpr const char* kReachabilityClass = "ReachabilityManager";

// clang-format off
#define VORNIK_HOST_METHODS(X)                                                      \
    X(kActivityClass, getLanguageCode, std::string())                               \
    X(kActivityClass, openURL, void(std::string))                                   \
    X(kActivityClass, copyToClipBoard, void(std::string))                           \
    X(kActivityClass, shareTwitter, void(std::string, std::string))                 \
    X(kActivityClass, confirmMessage, void(std::string, std::string, std::string))  \
    X(kActivityClass, isReadyVideo, bool())                                         \
    X(kActivityClass, showVideoReward, void())                                      \
    X(kActivityClass, showInterstitial, void())                                     \
    X(kActivityClass, showFooterBanner, void())                                     \
    X(kActivityClass, hideFooterBanner, void())                                     \
    X(kActivityClass, setupRectangle, void(int))                                    \
    X(kActivityClass, setupAdgRectangle, void(int))                                 \
    X(kActivityClass, showRectangle, void(int, float))                              \
    X(kActivityClass, hideRectangle, void(int))                                     \
    X(kActivityClass, showAdgRectangle, void(int, float))                           \
    X(kActivityClass, hideAdgRectangle, void(int))                                  \
    X(kActivityClass, sendScreen, void(std::string))                                \
    X(kActivityClass, sendRetention, void(std::string))                             \
    X(kActivityClass, showContentNotice, void(std::string, std::string))            \
    X(kReachabilityClass, checkNetwork, void())
// clang-format on

/// A method as the bridge looks it up: class, name and signature text.
struct MethodSpec {
    const char* className;
    const char* name;
    // Parameter letters stand inside the brackets and the result after them: (IF)V takes an int
    // and a float and returns nothing.
    const char* signature;
};

/// The signature letter of a kind: Z boolean, I int, F float, S string, V void (result only).
template <class T>
constexpr char kindLetter() {
    if constexpr (std::is_void_v<T>) {
        return 'V';
    } else if constexpr (std::is_same_v<T, bool>) {
        return 'Z';
    } else if constexpr (std::is_same_v<T, int>) {
        return 'I';
    } else if constexpr (std::is_same_v<T, float>) {
        return 'F';
    } else {
        static_assert(std::is_same_v<T, std::string>, "host methods take and answer bool, int, float or std::string");
        return 'S';
    }
}

template <class Signature>
struct SignatureText;

/// "(ARGS)R", zero-terminated: showRectangle(int, float) is "(IF)V".
template <class R, class... Args>
struct SignatureText<R(Args...)> {
    static constexpr std::array<char, sizeof...(Args) + 4> text{'(', kindLetter<Args>()..., ')', kindLetter<R>(), '\0'};
};

template <class Signature>
struct Method;

/// One method of the host contract, with its C++ result and argument types.
template <class R, class... Args>
struct Method<R(Args...)> {
    using Result = R;
    const char* className;
    const char* name;
    static constexpr const char* signature = SignatureText<R(Args...)>::text.data();

    constexpr MethodSpec spec() const { return {className, name, signature}; }
};

/// The methods, one constant each, named as the host names them.
namespace methods {
#define VORNIK_HOST_METHOD_CONSTANT(className, name, type) inline constexpr Method<type> name{className, #name};
VORNIK_HOST_METHODS(VORNIK_HOST_METHOD_CONSTANT)
#undef VORNIK_HOST_METHOD_CONSTANT
}  // namespace methods

/// Every method of the contract: the table a complete host offers.
#define VORNIK_HOST_METHOD_SPEC(className, name, type) methods::name.spec(),
inline constexpr std::array kHostMethods{VORNIK_HOST_METHODS(VORNIK_HOST_METHOD_SPEC)};
#undef VORNIK_HOST_METHOD_SPEC

/// Calls the visitor with every method constant of the contract, in the list's order.
template <class Visitor>
constexpr void forEachHostMethod(Visitor&& visit) {
#define VORNIK_HOST_METHOD_VISIT(className, name, type) visit(methods::name);
    VORNIK_HOST_METHODS(VORNIK_HOST_METHOD_VISIT)
#undef VORNIK_HOST_METHOD_VISIT
}

/// True when the name is a method of the contract (of either class).
constexpr bool isHostMethod(std::string_view name) {
    for (const MethodSpec& spec : kHostMethods) {
        if (name == spec.name) return true;
    }
    return false;
}

}  // namespace host
