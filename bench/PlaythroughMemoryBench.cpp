// Resident memory of the bundled demo played from a fresh install to the ending (the recorded
// scripts/playthrough.vks, headless, in this process): the peak after one playthrough and
// after ten in a row, each with a fresh save (targets: under 100 MB, and the tenth peak at
// most 1.1x the first, so memory does not grow with play). Then a picture bomb, a 1.2 MB PNG
// that declares 20000 x 20000 pixels, goes through the decoder every downloaded picture goes
// through, on the picture worker: the peak resident memory it adds, against the memory a
// legitimate 2000 x 2000 download adds in the same run (target: at most 1x, the bomb is refused
// before any pixel memory is taken).

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/GameSession.h"
#include "desktop/ScriptRunner.h"
#include "engine/core/Random.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageWorker.h"
#include "engine/scene/Director.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

constexpr int kPlaythroughs = 10;
constexpr double kMiB = 1024.0 * 1024.0;

/// A value of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
    }
    return 0.0;
}

/// Starts a new high-water mark of resident memory at what is resident now.
void resetResidentPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

/// The engine's random generator put back as it is at process start, so that each playthrough
/// meets the same trap-ad positions as the recorded one (the session makes the game's state
/// afresh). The engine's caches are left as they are: they are what is measured.
void startAsANewProcess() { engine::setRandomSeed(std::mt19937::default_seed); }

/// Plays the recorded demo once with a fresh save in its own folder; false when the script
/// did not run to its end.
bool playThrough(const fs::path& folder, const std::string& script) {
    startAsANewProcess();
    const std::string dataDir = (folder / "data").string();
    std::vector<std::string> args{"vornik",   "--headless", "--assets", VORNIK_ASSETS_DIR, "--data-dir",
                                  dataDir,    "--lang",     "jp",       "--ads",           "shown",
                                  "--script", script};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    int exitCode = 0;
    const auto options = desktop::parseCommandLine(static_cast<int>(argv.size()), argv.data(), exitCode);
    if (!options) return false;
    std::ostringstream out;
    std::ostringstream err;
    int status = 0;
    {
        desktop::GameSession session(*options);
        if (session.start() != 0) return false;
        desktop::ScriptRunner runner(session, out, err);
        std::ifstream file(script);
        status = runner.run(file, script);
    }
    fs::remove_all(dataDir);
    if (status != 0) std::fprintf(stderr, "playthrough failed: %s\n", err.str().c_str());
    return status == 0;
}

/// A PNG of width x height black RGB pixels, compressed as hard as zlib can.
std::vector<char> blackPng(uint32_t width, uint32_t height) {
    std::vector<unsigned char> compressed;
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    const std::vector<unsigned char> row(1 + 3 * static_cast<size_t>(width), 0);
    std::vector<unsigned char> out(1 << 16);
    for (uint32_t y = 0; y < height; ++y) {
        stream.next_in = const_cast<unsigned char*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, flush);
            compressed.insert(compressed.end(), out.data(), out.data() + (out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    std::string png = "\x89PNG\r\n\x1a\n";
    auto put32 = [](std::string& to, uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    auto chunk = [&](const char* type, const std::string& data) {
        put32(png, static_cast<uint32_t>(data.size()));
        const std::string typed = std::string(type, 4) + data;
        png += typed;
        put32(png, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                static_cast<uInt>(typed.size()))));
    };
    std::string header;
    put32(header, width);
    put32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);
    chunk("IHDR", header);
    chunk("IDAT", std::string(compressed.begin(), compressed.end()));
    chunk("IEND", "");
    return {png.begin(), png.end()};
}

/// Resident memory the decode of the bytes on the picture worker adds at its peak, in bytes,
/// and whether a picture came out.
std::pair<double, bool> decodePeak(const std::vector<char>& bytes) {
    auto* director = engine::Director::getInstance();
    director->mainLoop(1.0f / 60.0f);
    resetResidentPeak();
    const double before = statusBytes("VmRSS");
    bool done = false;
    bool decoded = false;
    engine::ImageWorker::getInstance()->decodeDownloaded(bytes, "", [&](engine::RefPtr<engine::Image> image) {
        done = true;
        decoded = static_cast<bool>(image);
    });
    while (!done) {
        usleep(1000);
        director->mainLoop(1.0f / 60.0f);
    }
    return {statusBytes("VmHWM") - before, decoded};
}

}  // namespace

int main() {
    const fs::path folder = fs::temp_directory_path() / ("vornik-memory-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string script = fs::absolute(VORNIK_PLAYTHROUGH_SCRIPT).string();
    fs::current_path(folder);  // the script's screenshots land in the temporary folder

    double firstPeak = 0.0;
    for (int i = 1; i <= kPlaythroughs; ++i) {
        if (!playThrough(folder, script)) return 1;
        const double peak = statusBytes("VmHWM");
        if (i == 1) firstPeak = peak;
        std::printf("playthrough %2d: peak resident %6.1f MB, resident now %6.1f MB\n", i, peak / kMiB,
                    statusBytes("VmRSS") / kMiB);
    }
    const double tenthPeak = statusBytes("VmHWM");
    std::printf("peak resident after 1 playthrough: %.1f MB, after %d: %.1f MB (target: under 100 MB)\n",
                firstPeak / kMiB, kPlaythroughs, tenthPeak / kMiB);
    std::printf("ratio of the peaks, %d playthroughs / 1: %.2fx (target: at most 1.1x)\n", kPlaythroughs,
                tenthPeak / firstPeak);

    const std::vector<char> bomb = blackPng(20000, 20000);
    const std::vector<char> legitimate = blackPng(2000, 2000);
    const auto [legitimateAdded, legitimateDecoded] = decodePeak(legitimate);
    const auto [bombAdded, bombDecoded] = decodePeak(bomb);
    std::printf("picture bomb: %.1f MB declaring 20000 x 20000, %s, adds %.1f MB at its peak\n",
                static_cast<double>(bomb.size()) / kMiB, bombDecoded ? "DECODED" : "refused", bombAdded / kMiB);
    std::printf("a 2000 x 2000 download, %s, adds %.1f MB at its peak\n", legitimateDecoded ? "decoded" : "REFUSED",
                legitimateAdded / kMiB);
    std::printf("ratio, bomb / legitimate picture: %.2fx (target: at most 1x)\n",
                bombAdded / std::max(legitimateAdded, 1.0));
    engine::ImageWorker::destroyInstance();
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
    return 0;
}
