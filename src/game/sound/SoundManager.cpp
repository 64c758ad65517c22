/*
 * Plays effects and music through one shared object that holds the engine's audio pointer. playSe
 * and playBgm read the player's sound switch from GameManager on each call, so a change takes
 * effect with the next one. Calls reach the engine through audio(), so they do not depend on
 * initialize, which loads the files ahead of time.
 */
#include "game/sound/SoundManager.h"

#include <array>

#include "game/content/GameManager.h"

namespace game {

namespace {

constexpr const char* kBgmFile = "bgm.mp3";
// Effect files by SeType value.
constexpr std::array<const char*, 4> kEffectFiles{"correct_answer.mp3", "incorrect_answer.mp3", "play_tap.mp3",
                                                   "tap.mp3"};

// The effect's file; the empty name (nothing audible) for a value outside the enum.
const char* effectFile(SoundManager::SeType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(kEffectFiles.size())) return "";
    return kEffectFiles[static_cast<size_t>(index)];
}

}  // namespace

SoundManager* SoundManager::getInstance() {
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static SoundManager* instance = new SoundManager();
    return instance;
}

void SoundManager::initialize() {
    audio_ = engine::AudioEngine::getInstance();
    audio_->preloadBackgroundMusic(kBgmFile);
    for (const char* file : kEffectFiles) audio_->preloadEffect(file);
}

void SoundManager::playSe(SeType type) {
    if (!GameManager::isSoundEnable()) return;
    getInstance()->audio()->playEffect(effectFile(type), false, 1.0f, 0.0f, 1.0f);
}

void SoundManager::playBgm() {
    if (!GameManager::isSoundEnable()) stopBgm();
}

void SoundManager::stopBgm() { getInstance()->audio()->stopBackgroundMusic(false); }

bool SoundManager::toggleSound() {
    playSe(Tap);
    // Read after the tap and written before the music call, because playBgm checks the stored
    // switch itself.
    const bool soundOn = !GameManager::isSoundEnable();
    GameManager::setSoundEnable(soundOn);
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
