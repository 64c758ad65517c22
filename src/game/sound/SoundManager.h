#pragma once
// The four sound effects and the background music, gated by the player's sound switch.

#include "engine/platform/AudioEngine.h"

namespace game {

class GameContext;

class SoundManager {
public:
    enum SeType : int { Correct = 0, Incorrect = 1, PlayTap = 2, Tap = 3 };

    /// The sound switch is the context's GameManager's.
    explicit SoundManager(GameContext& context) : context_(context) {}
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static SoundManager* getInstance();
    /// Preloads the music, then the four effects.
    void initialize();
    /// Plays the effect once when sound is enabled; overlapping effects are not merged.
    void playSe(SeType type);
    /// With sound disabled, stops the music; with sound enabled, does nothing.
    void playBgm();
    /// Stops the background music, keeping it loaded.
    void stopBgm();
    /// The sound switch of the title and settings screens: plays the tap, flips "SoundEnable",
    /// then lets the music follow. The tap sounds before the switch, so turning sound on is
    /// silent and turning it off is heard. Returns whether sound is now on.
    bool toggleSound();

private:
    GameContext& context_;
    /// The audio engine taken by initialize (taken on first use if a sound comes earlier).
    engine::AudioEngine* audio();

    engine::AudioEngine* audio_ = nullptr;
};

}  // namespace game
