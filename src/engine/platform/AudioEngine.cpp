/*
 * Provides two interchangeable audio backends and the singleton that owns the current one, which
 * is the recording backend until another is set. The recording backend appends requests to an
 * event list and makes no sound. The SDL_mixer backend resolves file names through FileUtils,
 * caches loaded effects by name and holds one music track at a time. Its calls do nothing unless
 * the audio device was opened.
 */
#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

// Recording backend ----------------------------------------------------------------------

void RecordingAudioBackend::preloadBackgroundMusic(const std::string& path) {
    events_.push_back({AudioEvent::Kind::PreloadMusic, path});
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path, bool /*loop*/) {
    events_.push_back({AudioEvent::Kind::PlayMusic, path});
    // Nothing is loaded, so music counts as playing even when the file does not exist.
    musicPlaying_ = true;
}

void RecordingAudioBackend::stopBackgroundMusic(bool /*releaseData*/) {
    events_.push_back({AudioEvent::Kind::StopMusic, {}});
    musicPlaying_ = false;
}

void RecordingAudioBackend::preloadEffect(const std::string& path) {
    events_.push_back({AudioEvent::Kind::PreloadEffect, path});
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, bool /*loop*/, float /*pitch*/, float /*pan*/,
                                           float /*gain*/) {
    events_.push_back({AudioEvent::Kind::PlayEffect, path});
    return nextId_++;
}

void RecordingAudioBackend::stopAllEffects() {
    events_.push_back({AudioEvent::Kind::StopEffects, {}});
}

// Filters the event list by kind, so the files come in play order, repeats included, and preloads
// are left out.
std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> files;
    for (const auto& event : events_) {
        if (event.kind == AudioEvent::Kind::PlayEffect) {
            files.push_back(event.file);
        }
    }
    return files;
}

// SDL_mixer backend ----------------------------------------------------------------------

namespace {

// Limit on effects sounding at once: with all 16 channels busy, a further playEffect returns 0.
// Music does not use these channels.
constexpr int kEffectChannels = 16;

}  // namespace

struct SdlAudioBackend::Impl {
    // True only when this backend started SDL's audio subsystem itself, so that the destructor
    // leaves alone one that was already running.
    bool initialisedAudio = false;
    std::unordered_map<std::string, Mix_Chunk*> effects;
    Mix_Music* music = nullptr;
    std::string musicPath;

    ~Impl() {
        for (auto& entry : effects) {
            Mix_FreeChunk(entry.second);
        }
        releaseMusic();
    }

    void releaseMusic() {
        if (music != nullptr) {
            Mix_FreeMusic(music);
            music = nullptr;
        }
        musicPath.clear();
    }

    // The cache key is the name as passed, not the resolved path. Failures are not cached, so a
    // missing file is looked up and logged again on every call.
    Mix_Chunk* effect(const std::string& file) {
        auto it = effects.find(file);
        if (it != effects.end()) {
            return it->second;
        }
        const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
        // The final 1 makes SDL_mixer close the file stream itself, whether or not loading
        // succeeds.
        Mix_Chunk* chunk = full.empty() ? nullptr : Mix_LoadWAV_RW(SDL_RWFromFile(full.c_str(), "rb"), 1);
        if (chunk == nullptr) {
            log("Audio: cannot load effect {}: {}", file, full.empty() ? "not found" : SDL_GetError());
            return nullptr;
        }
        effects.emplace(file, chunk);
        return chunk;
    }

    Mix_Music* loadMusic(const std::string& file) {
        if (music != nullptr && musicPath == file) {
            return music;
        }
        const std::string full = FileUtils::getInstance()->fullPathForFilename(file);
        Mix_Music* loaded = full.empty() ? nullptr : Mix_LoadMUS(full.c_str());
        if (loaded == nullptr) {
            log("Audio: cannot load music {}: {}", file, full.empty() ? "not found" : SDL_GetError());
            return nullptr;
        }
        // The new track is loaded by now, so a failed load leaves the old one playing. Only one
        // track is held, so preloading a different one also stops the music.
        Mix_HaltMusic();
        releaseMusic();
        music = loaded;
        musicPath = file;
        return music;
    }
};

SdlAudioBackend::SdlAudioBackend() : impl_(std::make_unique<Impl>()) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("Audio: no audio device ({}); sound is off", SDL_GetError());
            return;
        }
        impl_->initialisedAudio = true;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open audio ({}); sound is off", SDL_GetError());
        return;
    }
    Mix_AllocateChannels(kEffectChannels);
    open_ = true;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Copied out because the flag lives in the Impl, which is destroyed before the subsystem is
    // shut down.
    const bool initialisedAudio = impl_->initialisedAudio;
    // Frees the chunks and the music while the mixer is still open; they must not outlast
    // Mix_CloseAudio.
    impl_.reset();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (initialisedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioBackend::preloadBackgroundMusic(const std::string& path) {
    if (open_) {
        impl_->loadMusic(path);
    }
}

void SdlAudioBackend::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) {
        return;
    }
    if (Mix_Music* music = impl_->loadMusic(path)) {
        // Here 1 means play once, whereas the effect call counts extra repeats and uses 0 for
        // that; -1 loops forever in both. Playing the loaded track again restarts it.
        Mix_PlayMusic(music, loop ? -1 : 1);
    }
}

void SdlAudioBackend::stopBackgroundMusic(bool releaseData) {
    if (!open_) {
        return;
    }
    Mix_HaltMusic();
    // Without a release the track stays loaded, and the next play of the same name skips the file.
    if (releaseData) {
        impl_->releaseMusic();
    }
}

bool SdlAudioBackend::isBackgroundMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

void SdlAudioBackend::preloadEffect(const std::string& path) {
    if (open_) {
        impl_->effect(path);
    }
}

unsigned SdlAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    if (!open_) {
        return 0;
    }
    Mix_Chunk* chunk = impl_->effect(path);
    if (chunk == nullptr) {
        return 0;
    }
    // Channel -1 takes any free channel, so effects started close together overlap.
    const int channel = Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0) {
        return 0;
    }
    // A channel keeps its volume from one effect to the next, so it is set on every play. A gain
    // of 0.5 gives 64 of 128.
    Mix_Volume(channel, static_cast<int>(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    // Maps pan from -1..1 to a right share of 0..1: pan 0 gives 127 on both sides, pan 1 gives 0
    // left and 254 right.
    const float right = std::clamp((pan + 1.0f) / 2.0f, 0.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>((1.0f - right) * 254.0f), static_cast<Uint8>(right * 254.0f));
    // Shifted by one so that 0 can mean nothing was played: channel 0 returns 1. A later effect on
    // the same channel gets the same id.
    return static_cast<unsigned>(channel) + 1;
}

void SdlAudioBackend::stopAllEffects() {
    if (open_) {
        // Channel -1 stands for all effect channels; the music plays on.
        Mix_HaltChannel(-1);
    }
}

// Audio engine ---------------------------------------------------------------------------

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<RecordingAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // A null argument falls back to a fresh recording backend, so backend_ is never null; the
    // previous backend is destroyed by the assignment.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

}  // namespace engine
