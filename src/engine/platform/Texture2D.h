#pragma once

#include <string>
#include <unordered_map>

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
    /// Size in design points (1 pixel = 1 point).
    Size getContentSize() const;
    SDL_Surface* getSurface() const { return surface_; }
    /// The texture for this renderer, created when first asked for (owned by this object).
    /// nullptr when the renderer cannot make it.
    SDL_Texture* getTextureFor(SDL_Renderer* renderer);
    /// Frees every texture made for the renderer; called before the renderer is destroyed,
    /// since SDL frees them with it and they must not be freed twice.
    static void releaseTexturesFor(SDL_Renderer* renderer);

private:
    Texture2D();
    void releaseTexture();

    SDL_Surface* surface_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureRenderer_ = nullptr;
};

/// Textures keyed by resolved path or by URL. The director drops the ones that nothing but
/// the cache holds whenever the scene changes; a file's texture is loaded again when asked for.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// Loads (or returns the cached) texture of a file; nullptr when it cannot be loaded.
    Texture2D* addImage(const std::string& file);
    /// Adds a decoded image under the key (a URL, say) and returns its texture. The texture
    /// takes the image's pixels, so a picture is held once: the image is left empty (unless
    /// the key was cached already, when the cached texture is returned and the image kept).
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    /// Drops every texture that no sprite, button or animation holds; returns how many.
    size_t removeUnusedTextures();
    void removeAllTextures();

private:
    TextureCache() = default;
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
