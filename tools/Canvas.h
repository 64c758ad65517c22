// An RGBA drawing surface for the asset generator: anti-aliased shapes, gradients,
// TrueType text and PNG output. Everything it draws is deterministic.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vornik::tools {

struct Color {
    Uint8 r = 0, g = 0, b = 0, a = 255;

    /// Parses "#rrggbb" or "#rrggbbaa"; anything else gives opaque magenta so a typo shows.
    static Color fromHex(const std::string& hex);
    [[nodiscard]] Color withAlpha(Uint8 alpha) const { return {r, g, b, alpha}; }
    /// Mixes towards black (factor < 1) or white (factor > 1).
    [[nodiscard]] Color shade(float factor) const;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner, y down
    [[nodiscard]] float cx() const { return x + w / 2; }
    [[nodiscard]] float cy() const { return y + h / 2; }
    [[nodiscard]] Rect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
};

using Point = std::pair<float, float>;

/// Opens the generator's font once per size; fonts live until the cache is destroyed.
class FontCache {
public:
    explicit FontCache(std::string path) : path_(std::move(path)) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at that pixel size, or nullptr when the file cannot be opened.
    TTF_Font* get(int size);

private:
    std::string path_;
    std::vector<std::pair<int, TTF_Font*>> fonts_;
};

enum class Align { Left, Center };

/// An owned 32-bit RGBA surface with y pointing down, as image files are stored.
class Canvas {
public:
    Canvas(int width, int height, FontCache& fonts);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Rect bounds() const { return {0, 0, float(width_), float(height_)}; }

    void clear(Color color);
    void verticalGradient(Rect area, Color top, Color bottom);
    void fillRect(Rect area, Color color);
    void fillRoundRect(Rect area, float radius, Color color);
    /// A rounded panel with a darker rim and a soft drop shadow below it.
    void panel(Rect area, float radius, Color fill, Color rim, float rimWidth);
    void fillEllipse(float cx, float cy, float rx, float ry, Color color);
    void ring(float cx, float cy, float outer, float inner, Color color);
    void fillPolygon(const std::vector<Point>& points, Color color);
    void line(Point from, Point to, float width, Color color);
    /// Draws text (lines broken at "\n" only) centred in the box, shrinking the size until it fits.
    void text(const std::string& utf8, Rect box, int size, Color color, Align align = Align::Center);
    /// Copies a picture onto the canvas with its top-left corner at (x, y), replacing what was there.
    void drawImage(SDL_Surface* picture, int x, int y);
    /// Replaces every pixel with the given alpha multiplier (used for see-through panels).
    void multiplyAlpha(float factor);

    /// Writes the surface as PNG; false (and a message on stderr) when it cannot.
    [[nodiscard]] bool savePng(const std::string& path) const;

private:
    using Inside = std::function<bool(float, float)>;
    void fillCoverage(Rect box, Color color, const Inside& inside);
    void blend(int x, int y, Color color, float coverage);

    int width_;
    int height_;
    FontCache& fonts_;
    SDL_Surface* surface_;
};

}  // namespace vornik::tools
