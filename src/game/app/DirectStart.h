#pragma once
// Opening one stage directly when the game starts, for an author checking one riddle: once the
// content is read and the title has come in, the stage is pushed over the title by the
// stage-opening rule, with the current save.

#include <functional>
#include <string>

namespace game {

class DirectStart {
public:
    DirectStart() = delete;

    /// Asks for the stage (and, for a picture riddle, the section; 0 for its first) to be opened
    /// over the title. When the content has no such stage or section, `onRefused` gets the
    /// reason with the ids there are, and nothing is opened.
    static void request(int stageId, int sectionId, std::function<void(const std::string&)> onRefused);
    /// True while a request waits for the title.
    static bool pending();
    /// Called by the title when it has come in: opens the requested stage over it, once.
    static void openOverTitle();
    /// Forgets a pending request (tests).
    static void reset();
};

}  // namespace game
