#include "engine/platform/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PngReader.h"
#include "engine/platform/Sdl.h"

namespace engine {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Signature, then the IHDR chunk's length and type, then width and height.
constexpr size_t kPngWidthAt = 16;
constexpr size_t kPngHeaderBytes = 24;

uint32_t bigEndian16(const uint8_t* bytes) { return static_cast<uint32_t>(bytes[0] << 8 | bytes[1]); }

uint32_t bigEndian32(const uint8_t* bytes) { return bigEndian16(bytes) << 16 | bigEndian16(bytes + 2); }

// An SDL stream that appends whatever is written to it to a string: SDL_image encodes into
// memory, and the file is then written in one go.
size_t appendToString(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(stream->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

int freeStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

SDL_RWops* streamInto(std::string& out) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) return nullptr;
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = appendToString;
    stream->close = freeStream;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &out;
    return stream;
}

bool isPng(const uint8_t* data, size_t size) {
    return size >= kPngHeaderBytes && std::equal(std::begin(kPngSignature), std::end(kPngSignature), data) &&
           std::equal(data + 12, data + 16, "IHDR");
}

bool isJpeg(const uint8_t* data, size_t size) { return size >= 4 && data[0] == 0xFF && data[1] == 0xD8; }

// Start-of-frame markers carry the frame's size; C4 (Huffman tables), C8 (reserved) and CC
// (arithmetic coding conditions) share the range but are not frames.
bool isStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool hasNoLength(uint8_t marker) { return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7); }

// Walks the JPEG's segments up to the first frame header; false when a scan or the end of
// the picture comes first, or the bytes run out.
bool readJpegSize(const uint8_t* data, size_t size, Image::DeclaredSize& declared) {
    size_t pos = 2;
    while (pos < size) {
        if (data[pos] != 0xFF) return false;
        while (pos < size && data[pos] == 0xFF) ++pos;  // fill bytes
        if (pos >= size) return false;
        const uint8_t marker = data[pos++];
        if (hasNoLength(marker)) continue;
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size) return false;
        const size_t length = bigEndian16(data + pos);
        if (length < 2) return false;
        if (isStartOfFrame(marker)) {
            // Length, sample precision, then height and width.
            if (pos + 7 > size) return false;
            declared.height = bigEndian16(data + pos + 3);
            declared.width = bigEndian16(data + pos + 5);
            return true;
        }
        pos += length;
    }
    return false;
}

}  // namespace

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
        log("image {} cannot be decoded: {}", path, IMG_GetError());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
    initSdl(false);
    return decode(data, size, nullptr);
}

bool Image::readDeclaredSize(const uint8_t* data, size_t size, DeclaredSize& declared) {
    declared = {};
    if (data == nullptr) return false;
    if (isPng(data, size)) {
        declared.width = bigEndian32(data + kPngWidthAt);
        declared.height = bigEndian32(data + kPngWidthAt + 4);
    } else if (!isJpeg(data, size) || !readJpegSize(data, size, declared)) {
        declared = {};
        return false;
    }
    if (declared.width == 0 || declared.height == 0) {
        declared = {};
        return false;
    }
    return true;
}

RefPtr<Image> Image::decodeDownloaded(const uint8_t* data, size_t size) {
    DeclaredSize declared;
    if (!readDeclaredSize(data, size, declared)) {
        log("downloaded picture refused: not a PNG or JPEG whose header gives its size");
        return {};
    }
    if (declared.width > kMaxDownloadedSide || declared.height > kMaxDownloadedSide) {
        log("downloaded picture refused: {} x {} pixels is larger than {} x {}", declared.width, declared.height,
            kMaxDownloadedSide, kMaxDownloadedSide);
        return {};
    }
    RefPtr<Image> image(new Image());
    image->release();  // the handle now holds the only reference
    if (!image->decode(data, size, isPng(data, size) ? "PNG" : "JPG")) {
        log("downloaded picture cannot be decoded: {}", IMG_GetError());
        return {};
    }
    return image;
}

RefPtr<Image> Image::decodeFile(const std::string& fullPath) {
    const std::vector<uint8_t> data = FileUtils::readFileAt(fullPath);
    RefPtr<Image> image(new Image());
    image->release();  // the handle now holds the only reference
    if (data.empty() || !image->decode(data.data(), data.size(), nullptr)) return {};
    return image;
}

bool Image::decode(const uint8_t* data, size_t size, const char* type) {
    if (data == nullptr || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
        return false;
    }
    if (SDL_Surface* common = decodeCommonPng(data, size)) {
        return adopt(common);
    }
    // A downloaded or bundled PNG that is cut short never reaches SDL_image, which would not
    // return from it; the reason is left where SDL_image leaves its own.
    if (isPng(data, size) && !pngIsWhole(data, size)) {
        SDL_SetError("a PNG of %zu bytes that is cut short", size);
        return false;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        return false;
    }
    // Without a type IMG_Load_RW looks at the bytes themselves, so names without an
    // extension decode too; with one, only that decoder is tried.
    return adopt(type != nullptr ? IMG_LoadTyped_RW(stream, 1, type) : IMG_Load_RW(stream, 1));
}

bool Image::adopt(SDL_Surface* decoded) {
    if (decoded == nullptr) {
        return false;
    }
    // Pictures with alpha usually decode as RGBA already; only others are converted, so a
    // picture is never held twice for nothing.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
    }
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
    std::string png;
    SDL_RWops* stream = streamInto(png);
    if (stream == nullptr || IMG_SavePNG_RW(surface_, stream, 1) != 0) {
        log("image cannot be encoded for {}: {}", path, IMG_GetError());
        return false;
    }
    if (!FileUtils::getInstance()->replaceFileAtomically(png, path)) {
        log("image cannot be saved to {}; the file there, if any, is as it was", path);
        return false;
    }
    return true;
}

SDL_Surface* Image::takeSurface() { return std::exchange(surface_, nullptr); }

int Image::getWidth() const { return surface_ != nullptr ? surface_->w : 0; }

int Image::getHeight() const { return surface_ != nullptr ? surface_->h : 0; }

}  // namespace engine
