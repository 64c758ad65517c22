#pragma once
// What a script asks of the running game, answered the same in a window, headless and in the
// page.

#include <string>

namespace desktop {

class ScriptQueries {
public:
    ScriptQueries() = delete;

    /// The class of the running scene's main node; "" during a fade or before a scene runs.
    static std::string mainNodeClass();
    /// Whether a visible node of the class is shown, in the scene or above it.
    static bool hasVisibleNode(const std::string& className);
    /// Every settings key and value, sorted, as "key=value" lines.
    static std::string settings();
    /// A download is on its way while its transfer runs and then while the picture it brought
    /// is decoded; both take real time on other threads.
    static bool downloadOnItsWay();
};

}  // namespace desktop
