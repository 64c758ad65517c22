#pragma once
// What every fuzz target shares: a private data folder and resource root, the game's search
// paths, a recording host that answers in Japanese, and writing an input where the game
// reads it from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/RecordingHost.h"

namespace fuzz {

class FuzzEnvironment {
public:
    /// Set up on first use; its folders are removed when the process exits.
    static FuzzEnvironment& get();

    /// The data folder (the engine's writable path, ends with '/').
    const std::string& dataDir() const { return dataDir_; }
    /// Writes the bytes to the file under the resource root (folders created).
    void writeResource(const std::string& relativePath, std::string_view bytes) const;
    /// Writes the bytes to the file under the data folder.
    void writeData(const std::string& relativePath, std::string_view bytes) const;
    /// The file's bytes under the data folder ("" when there is none).
    std::string readData(const std::string& relativePath) const;

    /// Forgets what the host recorded, so a long run does not grow.
    void clearHostCalls() { host_.clear(); }

    FuzzEnvironment(const FuzzEnvironment&) = delete;
    FuzzEnvironment& operator=(const FuzzEnvironment&) = delete;

private:
    FuzzEnvironment();
    ~FuzzEnvironment();

    std::string root_;
    std::string dataDir_;
    std::string resourceDir_;
    host::RecordingHost host_;
};

/// The input as text (it may hold zero bytes and broken UTF-8, as a download may).
inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Stops the run when a property the game promises does not hold: libFuzzer keeps the input.
void require(bool holds, const char* what);

}  // namespace fuzz
