#pragma once
// What a hint costs. The first three hints a player takes are free; after that a hint is
// paid for by answering the questionnaire, watching a reward video or sharing, by the
// remote hint-video switch and whether a video is ready. A hint once paid for stays unlocked
// for its stage and section.

#include <functional>

namespace game {

class HintUnlock {
public:
    HintUnlock() = delete;

    /// How the next hint is unlocked.
    enum class Way {
        Free,           ///< one of the first three
        Questionnaire,  ///< the remote hint-video switch is off
        Video,          ///< the switch is on and a video is ready
        Share,          ///< the switch is on and no video is ready
    };

    /// Hints given free before a hint costs something.
    static constexpr int kFreeHints = 3;

    /// The way for the next hint, given the free hints taken so far ("CheckHintCount"), the
    /// remote "use_hint_movie_reward" switch and whether a video is ready; the host is asked
    /// for a video only when the answer depends on it.
    static Way wayFor(int freeHintsTaken, bool useHintMovieReward, const std::function<bool()>& videoReady);

    /// The text key of the confirmation a paid way asks with ("qa_hint", "movie_hint",
    /// "share_hint"); "" for a free hint, which asks nothing.
    static const char* confirmationKey(Way way);
};

}  // namespace game
