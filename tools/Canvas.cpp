/*
 * Paints shapes, text and pictures onto an RGBA surface and saves it as PNG. Each shape is handed
 * to fillCoverage as a bounding box and an inside test; it samples every pixel on a small grid and
 * passes the covered share to blend. Gradients and text call blend directly, while clear,
 * multiplyAlpha and drawImage overwrite pixels. Colours are kept with straight alpha, not
 * multiplied by it, and blend relies on that. A canvas only refers to its font cache, so the cache
 * must outlive it.
 */
#include "Canvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vornik::tools {
namespace {

constexpr int kSamples = 4;  // sub-samples per axis for edge smoothing

// Returns -1 for a character that is not a hex digit, which fromHex tests before combining digits.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// t must lie between 0 and 1, or the result may not fit the byte. Halves round up: from 0 to 255
// at 0.5 gives 127.5 and so 128.
Uint8 mix(Uint8 from, Uint8 to, float t) {
    return Uint8(std::lround(float(from) + (float(to) - float(from)) * t));
}

// Even-odd rule: counts the edges crossed by a ray going right from the point, and an odd count
// means inside.
bool insidePolygon(const std::vector<Point>& points, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const auto [xi, yi] = points[i];
        const auto [xj, yj] = points[j];
        // The strict comparison on both ends counts a shared corner once and skips horizontal
        // edges, whose yj - yi would be a zero divisor.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

}  // namespace

// Takes '#' with six or eight digits; without the last pair alpha stays 255. "#ff8000" gives 255,
// 128, 0, 255. A wrong length or digit gives opaque magenta, which stands out in the painted
// picture.
Color Color::fromHex(const std::string& hex) {
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') return {255, 0, 255, 255};
    Uint8 bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i + 1 < hex.size(); i += 2, ++k) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return {255, 0, 255, 255};
        bytes[k] = Uint8(hi * 16 + lo);
    }
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

// Below 1 the colour moves towards black, above 1 towards white, and from 2 on it is white. A
// channel of 200 becomes 100 at 0.5 and 228 at 1.5. The factor must not be negative; alpha is
// kept.
Color Color::shade(float factor) const {
    if (factor < 1) return {mix(r, 0, 1 - factor), mix(g, 0, 1 - factor), mix(b, 0, 1 - factor), a};
    const float t = std::min(factor - 1, 1.0f);
    return {mix(r, 255, t), mix(g, 255, t), mix(b, 255, t), a};
}

// Closing needs SDL_ttf still running, so a cache has to be destroyed before TTF_Quit.
FontCache::~FontCache() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

// The cache keeps ownership, so callers must not close the font. A failed open is not remembered:
// each later request tries again and prints again.
TTF_Font* FontCache::get(int size) {
    for (auto& [s, font] : fonts_) {
        if (s == size) return font;
    }
    TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
    if (font == nullptr) {
        std::fprintf(stderr, "asset_generator: cannot open font %s: %s\n", path_.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts_.emplace_back(size, font);
    return font;
}

// RGBA32 means the bytes lie as R, G, B, A in memory on every platform, which the p[0] to p[3]
// accesses depend on. The canvas starts fully transparent.
Canvas::Canvas(int width, int height, FontCache& fonts)
    : width_(width), height_(height), fonts_(fonts),
      surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)) {
    clear({0, 0, 0, 0});
}

Canvas::~Canvas() { SDL_FreeSurface(surface_); }

void Canvas::clear(Color color) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Rows are stepped by pitch, since a surface row may be longer than width times 4.
            auto* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
            p[0] = color.r; p[1] = color.g; p[2] = color.b; p[3] = color.a;
        }
    }
}

// Source-over blending. Opaque white at coverage 0.5 over opaque black gives 128 with alpha 255;
// over a transparent pixel the colour stays 255 and alpha becomes 128. Points off the canvas are
// ignored, so callers need not clip.
void Canvas::blend(int x, int y, Color color, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    auto* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    const float sa = float(color.a) / 255.0f * std::min(coverage, 1.0f);
    const float da = float(p[3]) / 255.0f;
    const float outA = sa + da * (1 - sa);
    // Both layers are transparent here, and going on would divide by zero.
    if (outA <= 0) return;
    const auto channel = [&](Uint8 src, Uint8 dst) {
        return Uint8(std::lround((float(src) * sa + float(dst) * da * (1 - sa)) / outA));
    };
    p[0] = channel(color.r, p[0]);
    p[1] = channel(color.g, p[1]);
    p[2] = channel(color.b, p[2]);
    p[3] = Uint8(std::lround(outA * 255.0f));
}

// The box only limits which pixels are visited, so the inside test must itself reject points
// beyond the shape. Floor and ceil take in partly covered border pixels. Samples sit at 0.125,
// 0.375, 0.625 and 0.875: a vertical edge at x 10.5 covers 8 of the 16 samples in pixel 10, giving
// coverage 0.5.
void Canvas::fillCoverage(Rect box, Color color, const Inside& inside) {
    const int x0 = std::max(0, int(std::floor(box.x)));
    const int y0 = std::max(0, int(std::floor(box.y)));
    const int x1 = std::min(width_, int(std::ceil(box.x + box.w)));
    const int y1 = std::min(height_, int(std::ceil(box.y + box.h)));
    constexpr float step = 1.0f / kSamples;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    if (inside(float(x) + (float(sx) + 0.5f) * step, float(y) + (float(sy) + 0.5f) * step)) ++hits;
                }
            }
            blend(x, y, color, float(hits) / float(kSamples * kSamples));
        }
    }
}

void Canvas::verticalGradient(Rect area, Color top, Color bottom) {
    const int y0 = std::max(0, int(area.y));
    const int y1 = std::min(height_, int(area.y + area.h));
    for (int y = y0; y < y1; ++y) {
        // Dividing by h - 1 lets the last row reach the bottom colour exactly: height 5 gives 0,
        // 0.25, 0.5, 0.75 and 1. A height of 1 would divide by zero, so it uses the top colour.
        const float t = area.h <= 1 ? 0 : (float(y) - area.y) / (area.h - 1);
        const Color c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t), mix(top.a, bottom.a, t)};
        for (int x = std::max(0, int(area.x)); x < std::min(width_, int(area.x + area.w)); ++x) blend(x, y, c, 1);
    }
}

void Canvas::fillRect(Rect area, Color color) {
    fillCoverage(area, color, [area](float x, float y) {
        // The right and bottom edges are excluded, so two rectangles sharing an edge do not both
        // claim a sample on it.
        return x >= area.x && x < area.x + area.w && y >= area.y && y < area.y + area.h;
    });
}

void Canvas::fillRoundRect(Rect area, float radius, Color color) {
    // A radius over half the shorter side would make the corners overlap; 50 on a 100 by 40 area
    // becomes 20.
    radius = std::min({radius, area.w / 2, area.h / 2});
    fillCoverage(area, color, [area, radius](float x, float y) {
        if (x < area.x || x >= area.x + area.w || y < area.y || y >= area.y + area.h) return false;
        // dx and dy measure how far the point lies beyond the nearest corner centre and are 0
        // along the straight parts, so only corners are rounded off.
        const float dx = std::max({area.x + radius - x, 0.0f, x - (area.x + area.w - radius)});
        const float dy = std::max({area.y + radius - y, 0.0f, y - (area.y + area.h - radius)});
        return dx * dx + dy * dy <= radius * radius;
    });
}

// Shadow and body together stay within area: at height 100 the shadow is 5, the body 95 high and
// its shadow the same size 5 lower. The fill is painted over the full rim shape, so a translucent
// fill lets the rim colour show through.
void Canvas::panel(Rect area, float radius, Color fill, Color rim, float rimWidth) {
    const float shadow = std::min(6.0f, area.h * 0.05f);
    fillRoundRect({area.x, area.y + shadow, area.w, area.h - shadow}, radius, {0, 0, 0, 60});
    const Rect body{area.x, area.y, area.w, area.h - shadow};
    fillRoundRect(body, radius, rim);
    // Reducing the radius by the rim width keeps the rim equally thick around the corners.
    fillRoundRect(body.inset(rimWidth), std::max(0.0f, radius - rimWidth), fill);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Color color) {
    fillCoverage({cx - rx, cy - ry, 2 * rx, 2 * ry}, color, [cx, cy, rx, ry](float x, float y) {
        const float nx = (x - cx) / rx;
        const float ny = (y - cy) / ry;
        return nx * nx + ny * ny <= 1;
    });
}

void Canvas::ring(float cx, float cy, float outer, float inner, Color color) {
    fillCoverage({cx - outer, cy - outer, 2 * outer, 2 * outer}, color, [=](float x, float y) {
        const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d2 <= outer * outer && d2 >= inner * inner;
    });
}

void Canvas::fillPolygon(const std::vector<Point>& points, Color color) {
    // Fewer than three points enclose no area. The outline closes itself from the last point to
    // the first.
    if (points.size() < 3) return;
    float x0 = points[0].first, x1 = x0, y0 = points[0].second, y1 = y0;
    for (const auto& [x, y] : points) {
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
    }
    fillCoverage({x0, y0, x1 - x0, y1 - y0}, color, [&points](float x, float y) { return insidePolygon(points, x, y); });
}

// Draws a bar with a disc at each end as a round cap. From (0,0) to (10,0) at width 4 the offset
// is (0,2), so the bar spans y -2 to 2 and the caps reach 2 beyond the ends. The three parts blend
// separately, so a translucent colour is stronger where they overlap. A zero length draws nothing.
void Canvas::line(Point from, Point to, float width, Color color) {
    const float dx = to.first - from.first;
    const float dy = to.second - from.second;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0) return;
    const float nx = -dy / length * width / 2;
    const float ny = dx / length * width / 2;
    fillPolygon({{from.first + nx, from.second + ny}, {to.first + nx, to.second + ny},
                 {to.first - nx, to.second - ny}, {from.first - nx, from.second - ny}},
                color);
    fillEllipse(from.first, from.second, width / 2, width / 2, color);
    fillEllipse(to.first, to.second, width / 2, width / 2, color);
}

void Canvas::text(const std::string& utf8, Rect box, int size, Color color, Align align) {
    if (utf8.empty()) return;
    // Lines break only where the text says so; the size shrinks until every line fits the box.
    SDL_Surface* rendered = nullptr;
    // Size 8 is accepted even if the text overflows the box. A starting size below 8 skips the
    // loop, so nothing is drawn.
    for (int s = size; s >= 8 && rendered == nullptr; s -= 1) {
        TTF_Font* font = fonts_.get(s);
        if (font == nullptr) return;
        // The alignment is stored in the font, which other texts share through the cache, so it is
        // set before each rendering.
        TTF_SetFontWrappedAlign(font, align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* candidate = TTF_RenderUTF8_Blended_Wrapped(font, utf8.c_str(), {255, 255, 255, 255}, 0);
        if (candidate == nullptr) continue;
        if ((float(candidate->w) <= box.w && float(candidate->h) <= box.h) || s == 8) {
            rendered = candidate;
        } else {
            SDL_FreeSurface(candidate);
        }
    }
    if (rendered == nullptr) return;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) return;
    const int ox = align == Align::Center ? int(std::lround(box.cx() - float(rgba->w) / 2)) : int(box.x);
    const int oy = int(std::lround(box.cy() - float(rgba->h) / 2));
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            // The glyphs were rendered white only to get their alpha, which serves as coverage for
            // the wanted colour.
            blend(ox + x, oy + y, color, float(p[3]) / 255.0f);
        }
    }
    SDL_FreeSurface(rgba);
}

// Scales the alpha of the whole canvas painted so far and leaves the colours, as straight alpha
// requires. The factor should lie between 0 and 1.
void Canvas::multiplyAlpha(float factor) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            auto* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
            p[3] = Uint8(std::lround(float(p[3]) * factor));
        }
    }
}

void Canvas::drawImage(SDL_Surface* picture, int x, int y) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) return;
    // Without this mode the blit would blend by the picture's alpha; here its pixels replace the
    // canvas, transparency included. The mode is set on a converted copy, so the caller's picture
    // is left unchanged and still belongs to the caller.
    SDL_SetSurfaceBlendMode(rgba, SDL_BLENDMODE_NONE);
    SDL_Rect place{x, y, rgba->w, rgba->h};
    SDL_BlitSurface(rgba, nullptr, surface_, &place);
    SDL_FreeSurface(rgba);
}

bool Canvas::savePng(const std::string& path) const {
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        std::fprintf(stderr, "asset_generator: cannot write %s: %s\n", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace vornik::tools
