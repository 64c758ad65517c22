/*
 * Makes the sounds by adding up fading sine waves in a float buffer, one function per sound, all
 * of them through note(). writeAll() synthesises the five buffers first, then takes each through a
 * temporary WAV file, an external encoder run and the removal of that WAV. Nothing limits the
 * level while notes pile up; writeWav() clips it on the way out.
 */
#include "ToneSynth.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>

extern char** environ;

namespace vornik::tools {
namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Adds a decaying sine note at `start` seconds.
void note(std::vector<float>& out, int rate, float start, float seconds, float hz, float gain, float decay) {
    const auto first = size_t(start * float(rate));
    const auto count = size_t(seconds * float(rate));
    // Grows the buffer but does not shrink it or clear what is there, so notes may overlap and may
    // come in any order.
    if (out.size() < first + count) out.resize(first + count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const float t = float(i) / float(rate);
        // Ramps of 5 ms at the start and 10 ms at the end lead the wave out of and back into
        // silence, since a sudden step would be heard as a click.
        const float attack = std::min(1.0f, t / 0.005f);
        const float release = std::min(1.0f, (seconds - t) / 0.01f);
        out[first + i] += gain * attack * release * std::exp(-decay * t) * std::sin(kTau * hz * t);
    }
}

void put16(std::ofstream& out, std::uint16_t v) {
    const char bytes[2] = {char(v & 0xff), char(v >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
}

}  // namespace

ToneSynth::Samples ToneSynth::chime() {
    Samples s;
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};
    for (int i = 0; i < 4; ++i) note(s, kRate, 0.09f * float(i), 0.5f, notes[i], 0.3f, 6.0f);
    return s;
}

ToneSynth::Samples ToneSynth::buzz() {
    Samples s;
    for (int pulse = 0; pulse < 2; ++pulse) {
        for (int harmonic = 1; harmonic <= 7; harmonic += 2) {
            // Odd harmonics at 1/n gain are the start of a square wave, hence the harsh sound. A
            // pulse lasts 0.18 s out of 0.22 s, leaving 0.04 s of silence between the two.
            note(s, kRate, 0.22f * float(pulse), 0.18f, 110.0f * float(harmonic), 0.4f / float(harmonic), 3.0f);
        }
    }
    return s;
}

ToneSynth::Samples ToneSynth::click() {
    Samples s;
    note(s, kRate, 0, 0.06f, 900.0f, 0.5f, 60.0f);
    note(s, kRate, 0, 0.06f, 1800.0f, 0.2f, 80.0f);
    return s;
}

ToneSynth::Samples ToneSynth::tick() {
    Samples s;
    note(s, kRate, 0, 0.035f, 2400.0f, 0.4f, 120.0f);
    return s;
}

ToneSynth::Samples ToneSynth::loop() {
    Samples s;
    // Two bars of a pentatonic tune over a soft bass, four seconds, so it loops cleanly.
    const float melody[] = {523.3f, 587.3f, 659.3f, 784.0f, 659.3f, 587.3f, 523.3f, 440.0f,
                            523.3f, 659.3f, 784.0f, 880.0f, 784.0f, 659.3f, 587.3f, 523.3f};
    for (int i = 0; i < 16; ++i) note(s, kRate, 0.25f * float(i), 0.25f, melody[i], 0.18f, 4.0f);
    const float bass[] = {130.8f, 110.0f, 130.8f, 98.0f};
    for (int i = 0; i < 4; ++i) note(s, kRate, 1.0f * float(i), 1.0f, bass[i], 0.2f, 1.5f);
    s.resize(size_t(4 * kRate), 0.0f);
    return s;
}

bool ToneSynth::writeWav(const Samples& samples, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    const auto bytes = std::uint32_t(samples.size() * 2);
    out.write("RIFF", 4);
    // The size counts what follows these first eight bytes: 4 for WAVE, 24 for the format chunk
    // and 8 for the data header make 36.
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, bytes);
    // Clipping first keeps the product within the 16-bit range: 1.5 becomes 32000. The unsigned
    // cast keeps the bit pattern of negative samples.
    for (const float v : samples) put16(out, std::uint16_t(std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000))));
    return bool(out);
}

bool ToneSynth::encode(const std::filesystem::path& wav, const std::filesystem::path& mp3) {
    // The encoder is started directly, without a shell, so paths are passed through untouched.
    std::string in = wav.string(), out = mp3.string();
    std::string program = "lame", quiet = "--quiet", mono = "-m", monoValue = "m", rate = "-b", rateValue = "96";
    char* argv[] = {program.data(), quiet.data(), mono.data(), monoValue.data(), rate.data(), rateValue.data(),
                    in.data(), out.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "asset_generator: cannot start lame (is it installed?)\n");
        return false;
    }
    int status = 0;
    // Waiting here also means the encoder is done before writeAll() deletes its input. Death by a
    // signal counts as failure, like a non-zero exit code.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "asset_generator: lame failed on %s\n", in.c_str());
        return false;
    }
    return true;
}

bool ToneSynth::writeAll(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const std::pair<const char*, Samples> sounds[] = {
        {"correct_answer", chime()}, {"incorrect_answer", buzz()}, {"play_tap", click()}, {"tap", tick()}, {"bgm", loop()},
    };
    bool ok = true;
    for (const auto& [name, samples] : sounds) {
        const auto wav = folder / (std::string(name) + ".wav");
        // After the first failure the remaining sounds are skipped, yet the loop still runs;
        // removing a WAV that was not written does not throw, because the error goes into a
        // variable.
        ok = ok && writeWav(samples, wav) && encode(wav, folder / (std::string(name) + ".mp3"));
        std::error_code ignored;
        std::filesystem::remove(wav, ignored);
    }
    return ok;
}

}  // namespace vornik::tools
