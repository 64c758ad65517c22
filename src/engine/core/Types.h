/*
 * Plain value structs, copied freely, whose inline arithmetic and tests need no shared state.
 * Default construction gives zero geometry, full white colours and a Transform that changes
 * nothing. Equality compares each component exactly, with no tolerance, so two results reached by
 * different float steps may differ. Rect works out its edges from origin and size on every call,
 * and its tests expect sizes that are not negative.
 */
#pragma once
// Value types of the engine: points, sizes, rectangles and colours in design points.

#include <cmath>
#include <cstdint>

namespace engine {

/// A point or vector in design points (origin bottom-left, y up).
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
};

/// A width and height in design points.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};

/// An axis-aligned rectangle: origin is the lower-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    /// True when the point lies inside, edges included.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates the result, so rectangles that only share an edge
    // count as intersecting: spans 0 to 10 and 10 to 15 meet, because 10 < 10 is false.
    constexpr bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B WHITE;
    static const Color4B BLACK;
};

// A struct is still incomplete inside its own body, so these constants are declared there and
// defined here; inline lets every source that includes the header share one definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

/// A 2D affine transform without rotation or skew: scale then translate.
struct Transform {
    float sx = 1.0f, sy = 1.0f, tx = 0.0f, ty = 0.0f;
    constexpr Vec2 apply(const Vec2& p) const { return {p.x * sx + tx, p.y * sy + ty}; }
    // Combines both steps into one: this transform first, then parent, so the order matters. With
    // scale 2 and offset 3 under a parent of scale 10 and offset 5, the result is scale 20 and
    // offset 35; 1 maps to 55 either way.
    constexpr Transform then(const Transform& parent) const {
        return {sx * parent.sx, sy * parent.sy, tx * parent.sx + parent.tx, ty * parent.sy + parent.ty};
    }
    // Both scales must be non-zero. Scale 2 with offset 6 takes 2 to 10; the inverse, scale 0.5
    // with offset -3, takes 10 back to 2.
    Transform inverse() const { return {1.0f / sx, 1.0f / sy, -tx / sx, -ty / sy}; }
};

}  // namespace engine
