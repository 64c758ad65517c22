/*
 * Checks how the sound manager turns its calls into audio engine requests, and how the sound
 * switch changes them. A recording backend replaces the real output, so each test sets the switch,
 * calls the manager and compares the log. Events carry the kind and file of each request in order,
 * while playedEffects() narrows the log to the effects that were played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "game/content/GameManager.h"
#include "game/sound/SoundManager.h"
#include "support/GameFixture.h"

using namespace game;

namespace {

using Kind = engine::AudioEvent::Kind;

class SoundManagerTest : public vornik::test::GameTest {
protected:
    SoundManagerTest() {
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
        // audio_ doesn't own the backend and is usable just as long as the engine keeps it.
        audio_ = backend.get();
        engine::AudioEngine::getInstance()->setBackend(std::move(backend));
    }

    // Reduces each event to a pair, which compares with == against a literal list and so checks
    // kind, file and order at once.
    std::vector<std::pair<Kind, std::string>> events() const {
        std::vector<std::pair<Kind, std::string>> result;
        for (const engine::AudioEvent& event : audio_->events()) result.emplace_back(event.kind, event.file);
        return result;
    }

    engine::RecordingAudioBackend* audio_ = nullptr;
};

TEST_F(SoundManagerTest, InitializePreloadsTheMusicThenTheFourEffectsInOrder) {
    context().soundManager().initialize();
    const std::vector<std::pair<Kind, std::string>> expected = {
        {Kind::PreloadMusic, "bgm.mp3"},
        {Kind::PreloadEffect, "correct_answer.mp3"},
        {Kind::PreloadEffect, "incorrect_answer.mp3"},
        {Kind::PreloadEffect, "play_tap.mp3"},
        {Kind::PreloadEffect, "tap.mp3"},
    };
    EXPECT_EQ(events(), expected);
}

TEST_F(SoundManagerTest, EachEffectTypePlaysItsFileOnce) {
    // Set explicitly, since the switch decides whether playSe() reaches the engine at all.
    context().gameManager().setSoundEnable(true);
    context().soundManager().playSe(SoundManager::Correct);
    context().soundManager().playSe(SoundManager::Incorrect);
    context().soundManager().playSe(SoundManager::PlayTap);
    context().soundManager().playSe(SoundManager::Tap);
    // A value outside the enum plays the empty name: nothing audible, nothing broken.
    context().soundManager().playSe(static_cast<SoundManager::SeType>(7));
    EXPECT_EQ(audio_->playedEffects(),
              (std::vector<std::string>{"correct_answer.mp3", "incorrect_answer.mp3", "play_tap.mp3", "tap.mp3", ""}));
}

TEST_F(SoundManagerTest, TwoTapsInARowPlayTwoOverlappingEffects) {
    context().gameManager().setSoundEnable(true);
    context().soundManager().playSe(SoundManager::Tap);
    context().soundManager().playSe(SoundManager::Tap);
    EXPECT_EQ(audio_->playedEffects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
    // playedEffects() can't reveal a stop between the taps. The full log can: two plays and
    // nothing else give exactly 2 events.
    EXPECT_EQ(events().size(), 2u) << "no effect was stopped in between";
}

TEST_F(SoundManagerTest, SoundSwitchOffSilencesEffectsAndMakesPlayBgmStopTheMusic) {
    context().gameManager().setSoundEnable(false);
    for (auto type : {SoundManager::Correct, SoundManager::Incorrect, SoundManager::PlayTap, SoundManager::Tap}) {
        context().soundManager().playSe(type);
    }
    EXPECT_TRUE(audio_->playedEffects().empty());

    // Starts the music through the engine, bypassing the manager, so there is something to stop.
    // Clearing the log then leaves playBgm() as the source of whatever is recorded next.
    engine::AudioEngine::getInstance()->playBackgroundMusic("bgm.mp3");
    audio_->clear();
    context().soundManager().playBgm();
    // With the switch off, playBgm() issues a stop instead of a start; the stop event carries no
    // file name.
    EXPECT_EQ(events(), (std::vector<std::pair<Kind, std::string>>{{Kind::StopMusic, ""}}));
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

TEST_F(SoundManagerTest, PlayBgmWithSoundOnLeavesTheMusicAlone) {
    context().gameManager().setSoundEnable(true);
    context().soundManager().playBgm();
    // With the switch on, playBgm() asks nothing of the engine, so it doesn't start the music
    // either. stopBgm() below sends its stop even though no music was started here.
    EXPECT_TRUE(events().empty());
    context().soundManager().stopBgm();
    EXPECT_EQ(events(), (std::vector<std::pair<Kind, std::string>>{{Kind::StopMusic, ""}}));
}

}  // namespace
