#pragma once
// Decoded RGBA images: from files and bytes (PNG, JPEG), saved as PNG with alpha.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

class Image : public Ref {
public:
    static Image* create();
    ~Image() override;

    /// Decodes by content (the extension does not matter). False when it cannot be decoded.
    [[nodiscard]] bool initWithImageFile(const std::string& path);
    [[nodiscard]] bool initWithImageData(const uint8_t* data, size_t size);
    /// Writes PNG with alpha to the path (no extension needed). False on failure.
    [[nodiscard]] bool saveToFile(const std::string& path) const;

    int getWidth() const;
    int getHeight() const;
    /// The decoded pixels as an RGBA32 surface (owned by the image).
    SDL_Surface* getSurface() const { return surface_; }

private:
    Image() = default;
    bool adopt(SDL_Surface* decoded);
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
