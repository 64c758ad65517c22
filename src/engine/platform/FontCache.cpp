/*
 * Opens fonts by file and pixel size and renders their characters to textures on first use.
 * FontCache::getFont() maps a request to a font, putting the default font in place of one that
 * cannot be opened, and openFont() keeps one Font for each resolved path and size. A Font keeps
 * its rendered glyphs and asks the cache for the fallback font when it lacks a character.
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

// Takes over the TTF_Font, which the destructor closes.
Font::Font(TTF_Font* font, int pixelSize, FontCache& cache)
    : font_(font), pixelSize_(pixelSize), cache_(cache), lineHeight_(TTF_FontLineSkip(font)), ascent_(TTF_FontAscent(font)) {}

Font::~Font() { TTF_CloseFont(font_); }

const Glyph& Font::getGlyph(char32_t codepoint) {
    auto found = glyphs_.find(codepoint);
    if (found == glyphs_.end()) {
        // The result is kept even when it has no texture, so a blank or failed character is not
        // rendered again.
        found = glyphs_.emplace(codepoint, hasGlyph(codepoint) ? renderGlyph(codepoint) : renderFallbackGlyph(codepoint)).first;
    }
    return found->second;
}

bool Font::hasGlyph(char32_t codepoint) const { return TTF_GlyphIsProvided32(font_, codepoint) != 0; }

Glyph Font::renderGlyph(char32_t codepoint) const {
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font_, codepoint, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) {
        return glyph;
    }
    // A character without ink, such as a space, has no texture but keeps its advance, so the text
    // still moves on.
    if (maxX <= minX || maxY <= minY) {
        return glyph;
    }
    // Rendered white so that one picture serves every text colour; the top of the picture is
    // the top of the line.
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    glyph.texture = Texture2D::createWithSurface(surface);
    return glyph;
}

// The fallback font's glyph, moved down so that its baseline sits on this font's; this
// font's own missing-glyph box when the fallback font lacks the character too.
Glyph Font::renderFallbackGlyph(char32_t codepoint) const {
    const Font* fallback = cache_.getFallbackFont(pixelSize_);
    if (fallback == nullptr || fallback == this || !fallback->hasGlyph(codepoint)) {
        return renderGlyph(codepoint);
    }
    // renderGlyph() rather than getGlyph(): it has no fallback step, so the two fonts cannot call
    // each other in a loop.
    Glyph glyph = fallback->renderGlyph(codepoint);
    // With an ascent of 30 here and 24 in the fallback font, the picture moves down by 6.
    glyph.top = ascent_ - fallback->ascent_;
    return glyph;
}

FontCache* FontCache::getInstance() {
    // Never destroyed: fonts are closed by the SDL shutdown at exit, before SDL_ttf stops.
    static auto* cache = new FontCache();
    return cache;
}

Font* FontCache::getFont(const std::string& fontFile, float size) {
    // Rounded to whole pixels and at least 1: 12.4 gives 12 and 0.2 gives 1.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(size)));
    const std::string requestKey = fontKey(fontFile, pixelSize);
    if (const auto found = fontsByRequest_.find(requestKey); found != fontsByRequest_.end()) {
        return found->second;
    }
    Font* font = fontFile.empty() ? nullptr : openFont(FileUtils::getInstance()->fullPathForFilename(fontFile), pixelSize);
    if (font == nullptr && !fontFile.empty()) {
        // insert() reports true only the first time, so a missing file is logged once, whatever
        // sizes are asked for.
        if (reportedFiles_.insert(fontFile).second) {
            log("font {} cannot be opened; using the default font", fontFile);
        }
    }
    if (font == nullptr) {
        font = openFont(VORNIK_DEFAULT_FONT, pixelSize);
    }
    if (font != nullptr) {
        // The default font is stored under the requested name as well, so a font file that appears
        // later is not picked up until clear().
        fontsByRequest_[requestKey] = font;
    }
    return font;
}

Font* FontCache::getFallbackFont(int pixelSize) {
    Font* font = openFont(FileUtils::getInstance()->fullPathForFilename(VORNIK_FALLBACK_FONT_FILE), pixelSize);
    if (font == nullptr && !fallbackReported_) {
        fallbackReported_ = true;
        log("font {} for the characters other fonts lack cannot be opened; they are drawn as boxes",
            VORNIK_FALLBACK_FONT_FILE);
    }
    return font;
}

Font* FontCache::openFont(const std::string& path, int pixelSize) {
    if (path.empty() || !initSdl(false)) {
        return nullptr;
    }
    const std::string key = fontKey(path, pixelSize);
    // Different names that resolve to the same path share one Font here.
    if (const auto found = fontsByPath_.find(key); found != fontsByPath_.end()) {
        return found->second.get();
    }
    TTF_Font* ttf = TTF_OpenFont(path.c_str(), pixelSize);
    if (ttf == nullptr) {
        return nullptr;
    }
    return fontsByPath_.emplace(key, std::make_unique<Font>(ttf, pixelSize, *this)).first->second.get();
}

void FontCache::clear() {
    // These are plain pointers to the fonts destroyed on the next line. Pointers that getFont()
    // returned earlier are invalid afterwards too.
    fontsByRequest_.clear();
    fontsByPath_.clear();
}

}  // namespace engine
