#pragma once
// Opening one stage directly when the game starts, for an author checking one riddle: once the
// content is read and the title has come in, the stage is pushed over the title by the
// stage-opening rule, with the current save.

#include <functional>
#include <optional>
#include <string>

namespace game {

class GameContext;

class DirectStart {
public:
    /// The stage is looked for in the context's content and opened by its scene factories.
    explicit DirectStart(GameContext& context) : context_(context) {}
    DirectStart(const DirectStart&) = delete;
    DirectStart& operator=(const DirectStart&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static DirectStart* getInstance();

    /// Asks for the stage (and, for a picture riddle, the section; 0 for its first) to be opened
    /// over the title. When the content has no such stage or section, `onRefused` gets the
    /// reason with the ids there are, and nothing is opened.
    void request(int stageId, int sectionId, std::function<void(const std::string&)> onRefused);
    /// True while a request waits for the title.
    bool pending();
    /// Called by the title when it has come in: opens the requested stage over it, once.
    void openOverTitle();
    /// Forgets a pending request (tests).
    void reset();

private:
    struct Request {
        int stageId = 0;
        int sectionId = 0;
        std::function<void(const std::string&)> onRefused;
    };
    /// The reason the request cannot be opened, or "" when it can.
    std::string refusal(const Request& request) const;

    GameContext& context_;
    std::optional<Request> pending_;
};

}  // namespace game
