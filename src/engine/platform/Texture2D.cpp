/*
 * Keeps decoded pictures as SDL surfaces, turns them into renderer textures when they are drawn,
 * and caches them by resolved path or by a key the caller picks. A file request looks in the cache
 * first, then takes a preload's result, waiting if it is still decoding, and only then decodes on
 * the calling thread. The surface is the lasting copy: a renderer's texture can be dropped at any
 * moment and made again from it. Live textures register themselves in one shared set, through
 * which a renderer's textures are released, which has to happen before that renderer is destroyed.
 */
#include "engine/platform/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Image.h"

namespace engine {

namespace {

// Every live texture, so that a renderer going away can take its textures with it.
// Never destroyed: textures may still be released by shutdown code at exit.
std::unordered_set<Texture2D*>& liveTextures() {
    static auto* textures = new std::unordered_set<Texture2D*>();
    return *textures;
}

// A format without an alpha mask is opaque by definition. Pixels that cannot be read as plain
// 32-bit words give false, which only costs the caller the faster copy. Rows are stepped by pitch,
// since a row may be padded beyond its width.
bool everyPixelOpaque(const SDL_Surface& surface) {
    if (surface.format->Amask == 0) return true;
    if (surface.format->BytesPerPixel != 4 || SDL_MUSTLOCK(&surface)) return false;
    const uint32_t alpha = surface.format->Amask;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) +
                                                            static_cast<size_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            if ((row[x] & alpha) != alpha) return false;
        }
    }
    return true;
}

}  // namespace

Texture2D::Texture2D() { liveTextures().insert(this); }

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    releaseTexture();
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

Texture2D* Texture2D::createWithImage(Image* image) {
    if (image == nullptr || image->getSurface() == nullptr) {
        return nullptr;
    }
    // The image keeps its own pixels here, unlike in the cache's addImage, which takes them.
    SDL_Surface* copy = SDL_DuplicateSurface(image->getSurface());
    return copy != nullptr ? createWithSurface(copy) : nullptr;
}

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    if (surface == nullptr) {
        return nullptr;
    }
    auto* texture = new Texture2D();
    texture->surface_ = surface;
    texture->autorelease();
    return texture;
}

// The size getters read surface_ unchecked: the constructor is private and createWithSurface,
// which refuses null, is what sets it.
int Texture2D::getPixelsWide() const { return surface_->w; }

int Texture2D::getPixelsHigh() const { return surface_->h; }

size_t Texture2D::getPixelBytes() const {
    // Pitch counts any row padding too: 50 rows of 400 bytes make 20000, and a resampled copy of
    // 100 rows of 800 bytes brings the total to 100000.
    const size_t own = static_cast<size_t>(surface_->pitch) * static_cast<size_t>(surface_->h);
    return resampled_ ? own + resampled_->getPixelBytes() : own;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(surface_->w), static_cast<float>(surface_->h));
}

SDL_Texture* Texture2D::getTextureFor(SDL_Renderer* renderer) {
    if (renderer == textureRenderer_ && texture_ != nullptr) {
        return texture_;
    }
    // One texture is held at a time, so drawing in turn with two renderers makes it anew at each
    // switch. On failure both fields stay null and the next call tries again.
    releaseTexture();
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_ == nullptr) {
        log("texture cannot be made: {}", SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    textureRenderer_ = renderer;
    return texture_;
}

// The answer is kept for good, so the surface's pixels must not change after the first call.
bool Texture2D::isOpaque() const {
    if (!opaque_) opaque_ = everyPixelOpaque(*surface_);
    return *opaque_;
}

Texture2D* Texture2D::getResampledCopy(int wide, int high) {
    if (resampled_ && resampled_->getPixelsWide() == wide && resampled_->getPixelsHigh() == high) {
        return resampled_.get();
    }
    // Asked for 200 x 100, the first call records the size and returns nullptr; the second makes
    // the copy. One call for 300 x 150 then returns nullptr but leaves the 200 x 100 copy in
    // place.
    const bool askedBefore = wide == askedWide_ && high == askedHigh_;
    askedWide_ = wide;
    askedHigh_ = high;
    if (!askedBefore || wide <= 0 || high <= 0) {
        return nullptr;
    }
    resampled_.reset();
    // The copy uses the source's pixel format because SDL's soft stretch needs both surfaces to
    // share one.
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, surface_->format->format);
    if (pixels == nullptr || SDL_SoftStretchLinear(surface_, nullptr, pixels, nullptr) != 0) {
        // May be null here, which SDL_FreeSurface accepts.
        SDL_FreeSurface(pixels);
        return nullptr;
    }
    resampled_ = createWithSurface(pixels);
    resampled_->opaque_ = opaque_;  // smoothing opaque pixels keeps them opaque
    return resampled_.get();
}

void Texture2D::releaseTexturesFor(SDL_Renderer* renderer) {
    // Resampled copies are in the set as textures of their own, so theirs are released as well.
    // releaseTexture leaves the set unchanged, which keeps this loop valid.
    for (Texture2D* texture : liveTextures()) {
        if (texture->textureRenderer_ == renderer) {
            texture->releaseTexture();
        }
    }
}

void Texture2D::releaseTexture() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    textureRenderer_ = nullptr;
}

TextureCache* TextureCache::getInstance() {
    // Never destroyed: its textures may outlive SDL's shutdown at exit otherwise.
    static auto* cache = new TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& file) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        log("image {} not found", file);
        return nullptr;
    }
    if (const auto found = textures_.find(path); found != textures_.end()) {
        return markUsed(found->second);
    }
    if (auto preloaded = preloads_.extract(path)) {
        // get() blocks until the decode ends. The entry has already left preloads_, so a failed
        // preload is not met again.
        if (RefPtr<Image> image = preloaded.mapped().get()) return addImage(image.get(), path);
        // A picture the preload could not decode is tried again here, which says why.
    }
    Image* image = Image::create();
    if (!image->initWithImageFile(path)) {
        return nullptr;
    }
    return addImage(image, path);
}

void TextureCache::preload(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty() || textures_.contains(path) || preloads_.contains(path)) continue;
        // The path is captured by copy because the original is moved into the map below.
        std::future<RefPtr<Image>> decoding = std::async(std::launch::async, [path] {
            RefPtr<Image> image = Image::decodeFile(path);
            // SDL frees what it keeps per thread (a failed decode's error text) only on threads
            // it started itself.
            SDL_TLSCleanup();
            return image;
        });
        preloads_.emplace(std::move(path), std::move(decoding));
    }
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (const auto found = textures_.find(key); found != textures_.end()) {
        return markUsed(found->second);
    }
    Texture2D* texture = image != nullptr ? Texture2D::createWithSurface(image->takeSurface()) : nullptr;
    if (texture != nullptr) {
        // A failed picture is never stored, so a later request for the key tries again.
        markUsed(textures_[key] = Entry{texture});
    }
    return texture;
}

Texture2D* TextureCache::markUsed(Entry& entry) {
    entry.lastUse = ++uses_;
    return entry.texture.get();
}

// Does not count as a use: the texture's rank for release stays as it was.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto found = textures_.find(key);
    return found != textures_.end() ? found->second.texture.get() : nullptr;
}

void TextureCache::removeTextureForKey(const std::string& key) { textures_.erase(key); }

size_t TextureCache::removeUnusedTextures() {
    // Textures still in use count as used now, so that they rank by when they were last shown
    // once their scene is gone.
    ++uses_;
    // Iterators can be kept while others are erased: unordered_map invalidates only the erased
    // element's.
    std::vector<decltype(textures_)::iterator> unused;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        // One reference is the cache's own; more means something else holds the texture.
        if (it->second.texture->getReferenceCount() > 1) {
            it->second.lastUse = uses_;
        } else {
            unused.push_back(it);
        }
    }
    std::sort(unused.begin(), unused.end(), [](auto a, auto b) { return a->second.lastUse > b->second.lastUse; });
    // The newest are kept while they fit; from the first that does not, every older one goes.
    size_t newerBytes = 0;
    size_t released = 0;
    for (auto it : unused) {
        // Released sizes stay in the sum. With 3, 2, 2 and 1 MiB, newest first, it runs 3, 5, 7, 8
        // against a budget of 6: the last two go, although the 1 MiB one alone would still fit.
        newerBytes += it->second.texture->getPixelBytes();
        if (newerBytes > kUnusedBudgetBytes) {
            textures_.erase(it);
            ++released;
        } else {
            it->second.texture->releaseTexture();  // kept pixels are held once, not twice
        }
    }
    return released;
}

void TextureCache::dropPreloads() { preloads_.clear(); }  // each waits for its decode to end

void TextureCache::removeAllTextures() {
    dropPreloads();
    textures_.clear();
}

}  // namespace engine
