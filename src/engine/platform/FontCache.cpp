/*
 * Opens fonts through SDL_ttf and renders their glyphs on demand, keeping both for reuse.
 * FontCache looks a font up in two steps, first by requested name and size, then by resolved path
 * and size, so that several names for one path share one Font. The path map owns the fonts; the
 * request map only points into it.
 */
#include "engine/platform/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Sdl.h"
#include "engine/platform/Texture2D.h"

namespace engine {

namespace {

std::string fontKey(const std::string& path, int pixelSize) { return path + "#" + std::to_string(pixelSize); }

}  // namespace

Font::Font(TTF_Font* font) : font_(font), lineHeight_(TTF_FontLineSkip(font)) {}

Font::~Font() { TTF_CloseFont(font_); }

const Glyph& Font::getGlyph(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    // A glyph without a picture is kept too, so it is not tried again. References handed out stay
    // valid as the map grows, since unordered_map does not move its elements.
    if (found == glyphs_.end()) {
        found = glyphs_.emplace(codepoint, renderGlyph(codepoint)).first;
    }
    return found->second;
}

Glyph Font::renderGlyph(char32_t codepoint) const {
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font_, codepoint, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
        return glyph;
    }
    if (maxX <= minX || maxY <= minY) {
        return glyph;
    }
    // Rendered white so that one picture serves every text colour; the top of the picture is
    // the top of the line.
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    glyph.texture = Texture2D::createWithSurface(surface);
    return glyph;
}

FontCache* FontCache::getInstance() {
    // Never destroyed: fonts are closed by the SDL shutdown at exit, before SDL_ttf stops.
    static auto* cache = new FontCache();
    return cache;
}

Font* FontCache::getFont(const std::string& fontFile, float size) {
    // 12.5 becomes 13, while 0.3 rounds to 0 and is raised to 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    const std::string requestKey = fontKey(fontFile, pixelSize);
    if (const auto found = fontsByRequest_.find(requestKey); found != fontsByRequest_.end()) {
        return found->second;
    }
    Font* font = fontFile.empty() ? nullptr : openFont(FileUtils::getInstance()->fullPathForFilename(fontFile), pixelSize);
    if (font == nullptr && !fontFile.empty()) {
        if (reportedFiles_.insert(fontFile).second) {
            log("font {} cannot be opened; using the default font", fontFile);
        }
    }
    if (font == nullptr) {
        font = openFont(VORNIK_DEFAULT_FONT, pixelSize);
    }
    if (font != nullptr) {
        // The default font is stored under the requested name as well, so a missing file is not
        // searched for again at that size; nullptr is not stored, and the next request tries
        // afresh.
        fontsByRequest_[requestKey] = font;
    }
    return font;
}

Font* FontCache::openFont(const std::string& path, int pixelSize) {
    if (path.empty() || !initSdl(false)) {
        return nullptr;
    }
    const std::string key = fontKey(path, pixelSize);
    if (const auto found = fontsByPath_.find(key); found != fontsByPath_.end()) {
        return found->second.get();
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (ttf == nullptr) {
        return nullptr;
    }
    return fontsByPath_.emplace(key, std::make_unique<Font>(ttf)).first->second.get();
}

void FontCache::clear() {
    // These pointers refer to fonts owned by fontsByPath_, so they go first. reportedFiles_ is
    // kept, so a file is not reported twice.
    fontsByRequest_.clear();
    fontsByPath_.clear();
}

}  // namespace engine
