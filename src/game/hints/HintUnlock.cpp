/*
 * Decides how the next hint is unlocked and which text key asks for it, from its arguments alone.
 */
#include "game/hints/HintUnlock.h"

namespace game {

HintUnlock::Way HintUnlock::wayFor(int freeHintsTaken, bool useHintMovieReward,
                                   const std::function<bool()>& videoReady) {
    // Counts 0, 1 and 2 are free; 3 is the first that is not.
    if (freeHintsTaken < kFreeHints) return Way::Free;
    if (!useHintMovieReward) return Way::Questionnaire;
    return videoReady() ? Way::Video : Way::Share;
}

const char* HintUnlock::confirmationKey(Way way) {
    switch (way) {
    case Way::Questionnaire: return "qa_hint";
    case Way::Video: return "movie_hint";
    case Way::Share: return "share_hint";
    case Way::Free: break;
    }
    return "";
}

}  // namespace game
