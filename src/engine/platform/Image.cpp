#include "engine/platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Sdl.h"

namespace engine {

Image* Image::create() {
    auto* image = new Image();
    image->autorelease();
    return image;
}

Image::~Image() {
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

bool Image::initWithImageFile(const std::string& path) {
    const std::vector<uint8_t> data = FileUtils::getInstance()->getDataFromFile(path);
    if (data.empty()) {
        log("image {} cannot be read", path);
        return false;
    }
    if (!initWithImageData(data.data(), data.size())) {
        log("image {} cannot be decoded", path);
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    initSdl(false);
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        return false;
    }
    // IMG_Load_RW looks at the bytes themselves, so names without an extension decode too.
    return adopt(IMG_Load_RW(stream, 1));
}

bool Image::adopt(SDL_Surface* decoded) {
    if (decoded == nullptr) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        return false;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    surface_ = rgba;
    return true;
}

bool Image::saveToFile(const std::string& path) const {
    if (surface_ == nullptr) {
        return false;
    }
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        log("image cannot be saved to {}: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

int Image::getWidth() const { return surface_ != nullptr ? surface_->w : 0; }

int Image::getHeight() const { return surface_ != nullptr ? surface_->h : 0; }

}  // namespace engine
