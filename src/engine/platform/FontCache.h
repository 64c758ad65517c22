#pragma once
// TrueType fonts opened once per file and pixel size, with their rendered glyphs.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Ref.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache;
class Texture2D;

/// One rendered letter: a white picture of the glyph (tinted when drawn), how far below the
/// top of the line the picture starts, and how far the pen moves after it. Blank letters
/// (spaces) have no texture.
struct Glyph {
    RefPtr<Texture2D> texture;
    int top = 0;
    int advance = 0;
};

/// An open font at one pixel size. Owned by the FontCache; lives until the cache is cleared.
class Font {
public:
    /// Takes ownership of the open font; `cache` gives the fallback font of its pixel size.
    Font(TTF_Font* font, int pixelSize, FontCache& cache);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph of a code point, rendered on first use and kept. A character this font has
    /// no glyph for is taken from the cache's fallback font when that one has it; otherwise
    /// it is this font's missing-glyph box.
    const Glyph& getGlyph(char32_t codepoint);
    /// Distance between the tops of two lines, in pixels.
    int getLineHeight() const { return lineHeight_; }
    /// Whether the font has a glyph of its own for the code point.
    bool hasGlyph(char32_t codepoint) const;

private:
    Glyph renderGlyph(char32_t codepoint) const;
    Glyph renderFallbackGlyph(char32_t codepoint) const;

    TTF_Font* font_;
    int pixelSize_;
    FontCache& cache_;
    int lineHeight_;
    int ascent_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

/// Fonts by (file, pixel size). A font file that cannot be opened is replaced by the
/// engine's default font (logged once per file). Characters a font lacks are drawn from the
/// fallback font, a font file of wide coverage staged with the assets and found through the
/// search paths.
class FontCache {
public:
    static FontCache* getInstance();

    /// The font of the file (search paths or absolute) at the size rounded to whole pixels,
    /// or the default font at that size (also for ""); nullptr only when neither opens.
    Font* getFont(const std::string& fontFile, float size);
    /// The fallback font at the pixel size, or nullptr when it cannot be found or opened
    /// (logged once: characters the fonts lack are then drawn as their missing-glyph boxes).
    Font* getFallbackFont(int pixelSize);
    /// Closes every font; Font pointers handed out become invalid (used at exit).
    void clear();

private:
    FontCache() = default;
    Font* openFont(const std::string& path, int pixelSize);

    std::unordered_map<std::string, std::unique_ptr<Font>> fontsByPath_;
    std::unordered_map<std::string, Font*> fontsByRequest_;
    std::unordered_set<std::string> reportedFiles_;
    bool fallbackReported_ = false;
};

}  // namespace engine
