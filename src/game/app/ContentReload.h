#pragma once
// Takes a new content document while the game runs, for an author who edits it and watches
// the result: the document replaces the content file and the switches, the stage lists are
// read again, and the screen being shown opens again on the new content, with the same save.

#include <string>

namespace game {

class GameContext;

class ContentReload {
public:
    ContentReload() = delete;

    /// Takes the document, which the content checker has passed, and opens the current screen
    /// again: the same stage and section of a play scene (the stage list when the stage is
    /// gone), the same story, the title or the stage list. Before the title has come nothing
    /// is opened: the start reads the content file itself. False, logged, for a document the
    /// game refuses; nothing then changes. The content and switches are the context's.
    static bool apply(GameContext& context, const std::string& document);
};

}  // namespace game
