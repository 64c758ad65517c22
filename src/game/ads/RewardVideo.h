#pragma once
// The reward a player pays for with a video: the host confirms the offer, plays the reward
// video, and a video watched to the end grants the reward. The retry popup's answer reveal
// and the hint offer's video both go this way.

#include <functional>
#include <string>

#include "game/platform/HostReply.h"

namespace game {

class Localize;
class NativeManager;

class RewardVideo {
public:
    /// Offers and plays through the host, asking in the strings' language.
    RewardVideo(NativeManager& native, Localize& strings) : native_(native), strings_(strings) {}
    ~RewardVideo() { cancel(); }
    RewardVideo(const RewardVideo&) = delete;
    RewardVideo& operator=(const RewardVideo&) = delete;

    /// Asks the host to confirm `question` (with the localised "yes" and "no"); yes plays the
    /// video (play). A new question takes the place of one still unanswered; no grants nothing.
    void offer(const std::string& question, std::function<void()> grant);
    /// Asks the host for the reward video; watched to the end, `grant` runs on a later
    /// main-thread turn (the host may answer from its own thread), so it must check that
    /// what it grants to is still there. A failed video grants nothing. A new video takes
    /// the place of one still playing.
    void play(std::function<void()> grant);
    /// Forgets the question and the video still waiting for their reply: a later reply
    /// reaches nothing of them (their owner is going).
    void cancel();

private:
    NativeManager& native_;
    Localize& strings_;
    HostReply confirmation_;
    HostReply video_;
};

}  // namespace game
