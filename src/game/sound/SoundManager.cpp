/*
 * Plays short effects and stops the music through the shared audio engine, with the sound flag
 * kept in GameManager deciding what is heard. initialize() preloads the files, but audio() fetches
 * the engine on first use, so the other calls do not depend on it.
 */
#include "game/sound/SoundManager.h"

#include <array>

#include "game/content/GameManager.h"
#include "game/context/GameContext.h"

namespace game {

namespace {

constexpr const char* kBgmFile = "bgm.mp3";
// Effect files by SeType value.
constexpr std::array<const char*, 4> kEffectFiles{"correct_answer.mp3", "incorrect_answer.mp3", "play_tap.mp3",
                                                   "tap.mp3"};

// The effect's file; the empty name (nothing audible) for a value outside the enum.
const char* effectFile(SoundManager::SeType type) {
    const int index = static_cast<int>(type);
    // Four files make 0 to 3 valid; -1 or 4 gives the empty name instead of reading outside the
    // array.
    if (index < 0 || index >= static_cast<int>(kEffectFiles.size())) return "";
    return kEffectFiles[static_cast<size_t>(index)];
}

}  // namespace

SoundManager* SoundManager::getInstance() { return &GameContext::current()->soundManager(); }

void SoundManager::initialize() {
    audio_ = engine::AudioEngine::getInstance();
    audio_->preloadBackgroundMusic(kBgmFile);
    for (const char* file : kEffectFiles) audio_->preloadEffect(file);
}

void SoundManager::playSe(SeType type) {
    if (!context_.gameManager().isSoundEnable()) return;
    audio()->playEffect(effectFile(type), false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playBgm() {
    if (!context_.gameManager().isSoundEnable()) stopBgm();
}

void SoundManager::stopBgm() { audio()->stopBackgroundMusic(false); }

bool SoundManager::toggleSound() {
    // Played before the flag flips, so the tap is heard when sound is being switched off and stays
    // silent when it is being switched on.
    playSe(Tap);
    GameManager& flags = context_.gameManager();
    const bool soundOn = !flags.isSoundEnable();
    flags.setSoundEnable(soundOn);
    if (soundOn) {
        playBgm();
    } else {
        stopBgm();
    }
    return soundOn;
}

engine::AudioEngine* SoundManager::audio() {
    if (audio_ == nullptr) audio_ = engine::AudioEngine::getInstance();
    return audio_;
}

}  // namespace game
