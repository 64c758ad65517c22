#pragma once
// Sound effects and background music behind a replaceable backend.

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What actually makes the sound: SDL_mixer on the desktop, a recorder in tests.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic(bool releaseData) = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    /// Plays an effect (overlapping any already playing); returns an id, 0 when nothing played.
    virtual unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
};

/// One recorded audio call.
struct AudioEvent {
    enum class Kind { PreloadMusic, PlayMusic, StopMusic, PreloadEffect, PlayEffect, StopEffects };
    Kind kind;
    /// The file name as the game passed it (not resolved).
    std::string file;
};

/// Records every call; nothing is heard. Tests assert on events().
class RecordingAudioBackend : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

    const std::vector<AudioEvent>& events() const { return events_; }
    /// Files of the PlayEffect events, in order.
    std::vector<std::string> playedEffects() const;
    void clear() { events_.clear(); }

private:
    std::vector<AudioEvent> events_;
    bool musicPlaying_ = false;
    unsigned nextId_ = 1;
};

/// SDL_mixer: files resolved through the search paths, effects on free channels.
class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    bool isOpen() const { return open_; }
    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() const override;
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool open_ = false;
};

/// The process-wide audio engine the game calls.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    /// Installs the backend (the engine owns it); a recording backend is used until then.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    void preloadBackgroundMusic(const std::string& file) { backend_->preloadBackgroundMusic(file); }
    void playBackgroundMusic(const std::string& file, bool loop = true) { backend_->playBackgroundMusic(file, loop); }
    void stopBackgroundMusic(bool releaseData = false) { backend_->stopBackgroundMusic(releaseData); }
    bool isBackgroundMusicPlaying() const { return backend_->isBackgroundMusicPlaying(); }
    void preloadEffect(const std::string& file) { backend_->preloadEffect(file); }
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f) {
        return backend_->playEffect(file, loop, pitch, pan, gain);
    }

private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
