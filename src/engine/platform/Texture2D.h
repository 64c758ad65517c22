#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace engine {

class Image;

/// Pixels ready to draw. Keeps the RGBA surface and makes the renderer's texture on first use.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image* image);
    /// Takes ownership of the surface.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    ~Texture2D() override;

    int getPixelsWide() const;
    int getPixelsHigh() const;
    /// Bytes of pixels the texture keeps in memory, its resampled copy's included.
    size_t getPixelBytes() const;
    /// Size in design points (1 pixel = 1 point).
    Size getContentSize() const;
    SDL_Surface* getSurface() const { return surface_; }
    /// The texture for this renderer, created when first asked for (owned by this object).
    /// nullptr when the renderer cannot make it.
    SDL_Texture* getTextureFor(SDL_Renderer* renderer);
    /// Frees every texture made for the renderer; called before the renderer is destroyed,
    /// since SDL frees them with it and they must not be freed twice.
    static void releaseTexturesFor(SDL_Renderer* renderer);
    /// Frees the renderer's copy of the pixels; it is made again when next drawn.
    void releaseTexture();
    /// Whether every pixel is fully opaque (looked at once, when first asked): such pixels drawn
    /// at their own size, untinted and at full opacity, are copied rather than blended.
    bool isOpaque() const;
    /// The pixels resampled smoothly to the size, for a picture drawn at another size than its
    /// own frame after frame (a frame of more pixels than points): made when the same size is
    /// asked for twice in a row, then kept (and owned) by this texture while that size is asked
    /// for. nullptr for a size asked for once (one that changes every frame, as when zooming),
    /// or when the copy cannot be made: the picture is then drawn scaled.
    Texture2D* getResampledCopy(int wide, int high);

private:
    Texture2D();

    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureRenderer_ = nullptr;
    mutable std::optional<bool> opaque_;
    RefPtr<Texture2D> resampled_;
    int askedWide_ = 0;  // the size last asked of getResampledCopy
    int askedHigh_ = 0;
};

/// Textures keyed by resolved path or by URL. Whenever the scene changes the director asks the
/// cache to release the textures that nothing but the cache holds: the ones last used most
/// recently are kept up to a byte budget, so the small art of a scene one goes back and forth
/// to (the stage list, the title) is not decoded again, and the rest is released. A released
/// file's texture is loaded again when asked for.
class TextureCache {
public:
    /// Pixel bytes that textures no scene uses may keep between scene changes: room for the
    /// stage list's art (its background, row buttons and icons, 3.6 MiB) and a little more, so
    /// going back to the list from a stage or the title decodes nothing again. Kept small because
    /// every byte of it adds to the resident peak of a playthrough (which stays under 100 MB);
    /// a riddle's picture alone is 3 MiB, so large pictures are mostly decoded again.
    static constexpr size_t kUnusedBudgetBytes = size_t{6} * 1024 * 1024;

    static TextureCache* getInstance();
    /// Loads (or returns the cached) texture of a file; nullptr when it cannot be loaded. A file
    /// being preloaded is waited for, not decoded again.
    Texture2D* addImage(const std::string& file);
    /// Starts decoding the files on threads of their own, for a scene about to open: when
    /// addImage asks for one of them, it is decoded already or partly. Files that cannot be
    /// found, or are cached or preloading already, are passed over.
    void preload(const std::vector<std::string>& files);
    /// Adds a decoded image under the key (a URL, say) and returns its texture. The texture
    /// takes the image's pixels, so a picture is held once: the image is left empty (unless
    /// the key was cached already, when the cached texture is returned and the image kept).
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    /// Releases the textures that no sprite, button or animation holds, least recently used
    /// first, until those kept fit in kUnusedBudgetBytes; returns how many were released.
    size_t removeUnusedTextures();
    /// Waits for the preloads still running and drops them (at the end of a session: no decode
    /// may outlive it). What was dropped is decoded again when asked for.
    void dropPreloads();
    /// Releases every texture, after dropping the preloads.
    void removeAllTextures();

private:
    struct Entry {
        RefPtr<Texture2D> texture;
        /// The use count when the texture was last asked for or last seen in use.
        uint64_t lastUse = 0;
    };

    TextureCache() = default;
    Texture2D* markUsed(Entry& entry);

    std::unordered_map<std::string, Entry> textures_;
    /// Decodes under way, by resolved path, until addImage takes them.
    std::unordered_map<std::string, std::future<RefPtr<Image>>> preloads_;
    uint64_t uses_ = 0;
};

}  // namespace engine
