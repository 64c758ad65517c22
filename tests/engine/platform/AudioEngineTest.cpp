/*
 * Checks the audio engine through a backend that records calls as events instead of playing them,
 * and the SDL backend with a small generated WAV file. The engine is a shared singleton, so each
 * of its tests first installs the backend it needs. The SDL test drives its own backend directly
 * but changes the process-wide resource root, which it has to reset on every way out.
 */
#include "engine/platform/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "engine/platform/TempDirectory.h"

using engine::AudioEngine;
using engine::AudioEvent;
using engine::RecordingAudioBackend;
using engine::SdlAudioBackend;

namespace {

TEST(RecordingAudioBackendTest, RecordsEveryCallInOrderAndOverlappingEffectsSeparately) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(std::make_unique<RecordingAudioBackend>());
    auto* recorder = dynamic_cast<RecordingAudioBackend*>(audio->getBackend());
    ASSERT_NE(recorder, nullptr);

    audio->preloadEffect("se_tap.mp3");
    audio->preloadBackgroundMusic("bgm.mp3");
    audio->playBackgroundMusic("bgm.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Each playback gets its own nonzero id, even for the same file; 0 stands for nothing played.
    const unsigned first = audio->playEffect("se_tap.mp3");
    const unsigned second = audio->playEffect("se_tap.mp3");
    audio->playEffect("se_correct.mp3");
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second) << "a second tap plays alongside the first";
    using K = AudioEvent::Kind;
    // The isBackgroundMusicPlaying() queries leave no events, and stopping the music is recorded
    // with an empty file name.
    const std::vector<std::pair<K, std::string>> expected = {
        {K::PreloadEffect, "se_tap.mp3"}, {K::PreloadMusic, "bgm.mp3"}, {K::PlayMusic, "bgm.mp3"},
        {K::PlayEffect, "se_tap.mp3"},    {K::PlayEffect, "se_tap.mp3"}, {K::PlayEffect, "se_correct.mp3"},
        {K::StopMusic, ""},
    };
    std::vector<std::pair<K, std::string>> seen;
    for (const auto& event : recorder->events()) {
        seen.emplace_back(event.kind, event.file);
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"se_tap.mp3", "se_tap.mp3", "se_correct.mp3"}));
    recorder->clear();
    EXPECT_TRUE(recorder->events().empty());
}

TEST(AudioEngineTest, RemovingTheBackendFallsBackToRecording) {
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setBackend(nullptr);
    ASSERT_NE(dynamic_cast<RecordingAudioBackend*>(audio->getBackend()), nullptr);
    audio->playEffect("se_tap.mp3");
}

// A 0.2 s mono 16-bit silent WAV, enough for SDL_mixer to load and play.
void writeSilentWav(const std::string& path) {
    const uint32_t rate = 22050;
    const uint32_t samples = rate / 5;
    // 22050 / 5 gives 4410 samples, and at two bytes each the data is 8820 bytes long.
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first eight bytes: 36 bytes of remaining header plus 8820
    // of data give 8856.
    u32(36 + dataBytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: 22050 frames of one 16-bit channel make 44100.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(dataBytes);
    out << std::string(dataBytes, '\0');
}

TEST(SdlAudioBackendTest, OverlappingEffectsPlayOnSeparateChannelsAndMissingFilesPlayNothing) {
    // Has to come before the backend opens the audio device. The final 0 keeps a driver already
    // chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    vornik::test::TempDirectory dir;
    writeSilentWav(dir / "se_tap.wav");
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(dir.path());

    SdlAudioBackend backend;
    if (!backend.isOpen()) {
        // GTEST_SKIP() returns from the test at once, so the root must be reset first or it would
        // keep naming a temporary directory that is about to go.
        files->setResourceRoot("");
        GTEST_SKIP() << "no audio device, not even the dummy one";
    }
    const unsigned first = backend.playEffect("se_tap.wav", false, 1.0f, 0.0f, 1.0f);
    const unsigned second = backend.playEffect("se_tap.wav", false, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(backend.playEffect("missing.wav", false, 1.0f, 0.0f, 1.0f), 0u);
    backend.playBackgroundMusic("missing.mp3", true);
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    backend.stopAllEffects();
    files->setResourceRoot("");
}

}  // namespace
