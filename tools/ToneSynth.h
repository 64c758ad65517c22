// Synthesises the game's short sound effects and music loop and encodes them as MP3
// with the `lame` encoder.
#pragma once

#include <filesystem>
#include <vector>

namespace vornik::tools {

class ToneSynth {
public:
    /// Writes correct_answer, incorrect_answer, play_tap, tap and bgm (.mp3) into `folder`.
    /// False (with a message on stderr) when a file cannot be written or encoded.
    [[nodiscard]] static bool writeAll(const std::filesystem::path& folder);

private:
    using Samples = std::vector<float>;  // mono, -1..1, at kRate samples per second
    static constexpr int kRate = 44100;

    static Samples chime();
    static Samples buzz();
    static Samples click();
    static Samples tick();
    static Samples loop();
    static bool writeWav(const Samples& samples, const std::filesystem::path& path);
    static bool encode(const std::filesystem::path& wav, const std::filesystem::path& mp3);
};

}  // namespace vornik::tools
