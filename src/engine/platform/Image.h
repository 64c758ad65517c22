#pragma once
// Decoded RGBA images: from files and bytes (PNG, JPEG), saved as PNG with alpha.
// Bytes from a server go through decodeDownloaded, which reads the picture's size from its
// header first and refuses pictures too large to hold in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

class Image : public Ref {
public:
    /// Widest and tallest downloaded picture accepted (at most 64 MiB of RGBA pixels).
    static constexpr int kMaxDownloadedSide = 4096;

    /// Width and height as a picture's header declares them.
    struct DeclaredSize {
        uint32_t width = 0;
        uint32_t height = 0;
    };

    static Image* create();
    /// Reads the size from a PNG or JPEG header without decoding; false for other formats
    /// and for headers that are cut short or declare no size (`declared` is then zero).
    static bool readDeclaredSize(const uint8_t* data, size_t size, DeclaredSize& declared);
    /// Decodes downloaded bytes: only PNG and JPEG whose header declares at most
    /// kMaxDownloadedSide pixels each way are decoded; anything else is refused with a log
    /// line before any pixel memory is taken. Safe on any thread once initSdl has run; the
    /// image is not in the autorelease pool (the handle holds its only reference).
    static RefPtr<Image> decodeDownloaded(const uint8_t* data, size_t size);
    /// Decodes the file at a full path like initWithImageFile, without the log lines; safe on
    /// any thread once initSdl has run, and not in the autorelease pool. Empty when the file
    /// cannot be read or decoded.
    static RefPtr<Image> decodeFile(const std::string& fullPath);
    ~Image() override;

    /// Decodes by content (the extension does not matter). False when it cannot be decoded.
    [[nodiscard]] bool initWithImageFile(const std::string& path);
    [[nodiscard]] bool initWithImageData(const uint8_t* data, size_t size);
    /// Writes PNG with alpha to the path (no extension needed), replacing any file there
    /// atomically: a write cut short (a full disk) leaves the earlier file or none, never a
    /// torn one. False, logged, on failure.
    [[nodiscard]] bool saveToFile(const std::string& path) const;

    int getWidth() const;
    int getHeight() const;
    /// The decoded pixels as an RGBA32 surface (owned by the image).
    SDL_Surface* getSurface() const { return surface_; }
    /// Hands the pixels over to the caller, who frees them; the image is empty afterwards.
    SDL_Surface* takeSurface();

private:
    Image() = default;
    bool decode(const uint8_t* data, size_t size, const char* type);
    bool adopt(SDL_Surface* decoded);
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
