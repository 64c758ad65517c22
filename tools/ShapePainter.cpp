/*
 * Paints flat cartoon objects chosen by a kind string, each built from a few filled shapes whose
 * positions are fractions of the caller's rectangle, so a picture stretches with it. The drawing
 * functions share the Painter signature and sit in one table; draw() looks the kind up there and
 * calls the function, and knows() asks the same table, so the two cannot disagree. Nothing but
 * that table is kept between calls. Shapes are laid down back to front, so the order of calls
 * inside a painter decides what covers what, and y grows downwards.
 */
#include "ShapePainter.h"

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

namespace vornik::tools {
namespace {

using Painter = void (*)(Canvas&, Rect, Color);

const Color kInk{40, 30, 30, 255};
const Color kWhite{255, 255, 255, 255};
const Color kLeaf = Color::fromHex("#43a047");
const Color kBark = Color::fromHex("#795548");

// Walks once round the centre placing tips * 2 corners, alternately on the outer and the inner
// radius. The walk starts at -90 degrees, which is straight up because y grows downwards; with
// five tips the step is 36 degrees, so corners land at -90 (tip), -54 (notch), -18 (tip) and so
// on. Zero tips gives an empty list.
std::vector<Point> starPoints(float cx, float cy, float outer, float inner, int tips) {
    std::vector<Point> points;
    for (int i = 0; i < tips * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float angle = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / float(tips);
        points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return points;
}

void apple(Canvas& c, Rect b, Color color) {
    c.fillRect({b.cx() - b.w * 0.04f, b.y, b.w * 0.08f, b.h * 0.25f}, kBark);
    c.fillEllipse(b.cx() + b.w * 0.16f, b.y + b.h * 0.12f, b.w * 0.16f, b.h * 0.07f, kLeaf);
    c.fillEllipse(b.cx() - b.w * 0.2f, b.y + b.h * 0.6f, b.w * 0.3f, b.h * 0.38f, color);
    c.fillEllipse(b.cx() + b.w * 0.2f, b.y + b.h * 0.6f, b.w * 0.3f, b.h * 0.38f, color);
    c.fillEllipse(b.cx() - b.w * 0.2f, b.y + b.h * 0.45f, b.w * 0.08f, b.h * 0.1f, color.shade(1.5f));
}

void tree(Canvas& c, Rect b, Color color) {
    c.fillRect({b.cx() - b.w * 0.1f, b.y + b.h * 0.55f, b.w * 0.2f, b.h * 0.45f}, kBark);
    // Covers the top of the trunk: the crown reaches down to 0.32 + 0.32 = 0.64 of the height and
    // the trunk starts at 0.55, so no gap opens between them.
    c.fillEllipse(b.cx(), b.y + b.h * 0.32f, b.w * 0.5f, b.h * 0.32f, color);
    c.fillEllipse(b.cx() - b.w * 0.15f, b.y + b.h * 0.25f, b.w * 0.2f, b.h * 0.12f, color.shade(1.25f));
}

void house(Canvas& c, Rect b, Color color) {
    c.fillPolygon({{b.x, b.y + b.h * 0.45f}, {b.cx(), b.y}, {b.x + b.w, b.y + b.h * 0.45f}}, color.shade(0.7f));
    c.fillRect({b.x + b.w * 0.1f, b.y + b.h * 0.45f, b.w * 0.8f, b.h * 0.55f}, color);
    c.fillRect({b.cx() - b.w * 0.1f, b.y + b.h * 0.7f, b.w * 0.2f, b.h * 0.3f}, kBark);
    c.fillRect({b.x + b.w * 0.2f, b.y + b.h * 0.55f, b.w * 0.15f, b.h * 0.12f}, Color::fromHex("#bbdefb"));
    c.fillRect({b.x + b.w * 0.65f, b.y + b.h * 0.55f, b.w * 0.15f, b.h * 0.12f}, Color::fromHex("#bbdefb"));
}

void star(Canvas& c, Rect b, Color color) {
    // Both radii come from the width, so the star suits a square box. The small downward shift
    // evens out the margins, since a five-pointed star reaches further up than down: in a 180 x
    // 180 box the centre is at 97.2, the top tip at 7.2 and the lower tips near 170.
    c.fillPolygon(starPoints(b.cx(), b.cy() + b.h * 0.04f, b.w * 0.5f, b.w * 0.2f, 5), color);
}

void heart(Canvas& c, Rect b, Color color) {
    c.fillEllipse(b.x + b.w * 0.28f, b.y + b.h * 0.3f, b.w * 0.28f, b.h * 0.28f, color);
    c.fillEllipse(b.x + b.w * 0.72f, b.y + b.h * 0.3f, b.w * 0.28f, b.h * 0.28f, color);
    // The wedge's upper corners, at 0.02 and 0.98, lie just inside the lobes' edges at that height
    // (about 0.012 and 0.988), so the outline runs on without a step.
    c.fillPolygon({{b.x + b.w * 0.02f, b.y + b.h * 0.38f}, {b.x + b.w * 0.98f, b.y + b.h * 0.38f}, {b.cx(), b.y + b.h}},
                  color);
}

void flower(Canvas& c, Rect b, Color color) {
    c.fillRect({b.cx() - b.w * 0.04f, b.y + b.h * 0.45f, b.w * 0.08f, b.h * 0.55f}, kLeaf);
    c.fillEllipse(b.cx() + b.w * 0.18f, b.y + b.h * 0.75f, b.w * 0.16f, b.h * 0.06f, kLeaf);
    // One radius taken from the width serves as petal size and as distance from the centre, so the
    // petals are round and meet in the middle. The topmost petal stays inside the box when that is
    // at least about 1.25 times as tall as wide.
    const float cx = b.cx(), cy = b.y + b.h * 0.28f, r = b.w * 0.18f;
    for (int i = 0; i < 5; ++i) {
        const float a = float(i) * 2 * std::numbers::pi_v<float> / 5;
        c.fillEllipse(cx + r * std::cos(a), cy + r * std::sin(a), r, r, color);
    }
    c.fillEllipse(cx, cy, r * 0.8f, r * 0.8f, Color::fromHex("#fdd835"));
}

void balloon(Canvas& c, Rect b, Color color) {
    c.line({b.cx(), b.y + b.h * 0.7f}, {b.cx() - b.w * 0.1f, b.y + b.h}, 2, kInk);
    c.fillEllipse(b.cx(), b.y + b.h * 0.36f, b.w * 0.45f, b.h * 0.36f, color);
    c.fillPolygon({{b.cx() - b.w * 0.08f, b.y + b.h * 0.76f}, {b.cx() + b.w * 0.08f, b.y + b.h * 0.76f},
                   {b.cx(), b.y + b.h * 0.7f}},
                  color);
    c.fillEllipse(b.cx() - b.w * 0.16f, b.y + b.h * 0.22f, b.w * 0.08f, b.h * 0.1f, color.shade(1.5f));
}

void fish(Canvas& c, Rect b, Color color) {
    c.fillPolygon({{b.x + b.w * 0.7f, b.cy()}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}}, color.shade(0.8f));
    c.fillEllipse(b.x + b.w * 0.4f, b.cy(), b.w * 0.4f, b.h * 0.42f, color);
    // Both eye radii use the width, so the eye stays round when the box is not square.
    c.fillEllipse(b.x + b.w * 0.2f, b.cy() - b.h * 0.1f, b.w * 0.06f, b.w * 0.06f, kWhite);
    c.fillEllipse(b.x + b.w * 0.2f, b.cy() - b.h * 0.1f, b.w * 0.03f, b.w * 0.03f, kInk);
}

void cat(Canvas& c, Rect b, Color color) {
    c.fillEllipse(b.cx(), b.y + b.h * 0.78f, b.w * 0.4f, b.h * 0.22f, color);
    c.fillPolygon({{b.x + b.w * 0.12f, b.y + b.h * 0.3f}, {b.x + b.w * 0.2f, b.y}, {b.x + b.w * 0.45f, b.y + b.h * 0.2f}},
                  color);
    c.fillPolygon({{b.x + b.w * 0.88f, b.y + b.h * 0.3f}, {b.x + b.w * 0.8f, b.y}, {b.x + b.w * 0.55f, b.y + b.h * 0.2f}},
                  color);
    // The head comes after the ears to hide their bases, and its lower edge at 0.62 overlaps the
    // body, which begins at 0.56.
    c.fillEllipse(b.cx(), b.y + b.h * 0.36f, b.w * 0.38f, b.h * 0.26f, color);
    c.fillEllipse(b.cx() - b.w * 0.15f, b.y + b.h * 0.33f, b.w * 0.06f, b.h * 0.06f, kInk);
    c.fillEllipse(b.cx() + b.w * 0.15f, b.y + b.h * 0.33f, b.w * 0.06f, b.h * 0.06f, kInk);
    c.fillEllipse(b.cx(), b.y + b.h * 0.44f, b.w * 0.04f, b.h * 0.03f, Color::fromHex("#f48fb1"));
}

void sun(Canvas& c, Rect b, Color color) {
    // The notches between the rays lie at 0.36 of the width and the disc reaches 0.34, so in a
    // square box a thin rim of the ray colour stays visible round it.
    c.fillPolygon(starPoints(b.cx(), b.cy(), b.w * 0.5f, b.w * 0.36f, 12), color.shade(1.2f));
    c.fillEllipse(b.cx(), b.cy(), b.w * 0.34f, b.h * 0.34f, color);
}

void moon(Canvas& c, Rect b, Color color) {
    // A crescent: the right half of the disc minus a narrower half-ellipse.
    std::vector<Point> points;
    const float r = b.h * 0.5f;
    for (int i = 0; i <= 24; ++i) {
        const float a = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / 24;
        points.emplace_back(b.x + b.w * 0.3f + b.w * 0.7f * std::cos(a), b.cy() + r * std::sin(a));
    }
    // Goes back along the inner curve in reverse, so the outline closes without crossing itself.
    // Both curves share their end points at 0.3 of the width, where the cosine is zero, and are
    // furthest apart halfway, at 1.0 against 0.55, which gives the crescent its pointed ends.
    for (int i = 24; i >= 0; --i) {
        const float a = -std::numbers::pi_v<float> / 2 + float(i) * std::numbers::pi_v<float> / 24;
        points.emplace_back(b.x + b.w * 0.3f + b.w * 0.25f * std::cos(a), b.cy() + r * std::sin(a));
    }
    c.fillPolygon(points, color);
}

void cloud(Canvas& c, Rect b, Color color) {
    c.fillEllipse(b.x + b.w * 0.3f, b.y + b.h * 0.6f, b.w * 0.25f, b.h * 0.35f, color);
    c.fillEllipse(b.x + b.w * 0.55f, b.y + b.h * 0.42f, b.w * 0.28f, b.h * 0.42f, color);
    c.fillEllipse(b.x + b.w * 0.78f, b.y + b.h * 0.62f, b.w * 0.22f, b.h * 0.33f, color);
}

void cup(Canvas& c, Rect b, Color color) {
    // The handle is a whole ring drawn first; the body, which reaches to 0.8 of the width, then
    // covers its left part and leaves the right part showing.
    c.ring(b.x + b.w * 0.78f, b.y + b.h * 0.45f, b.w * 0.2f, b.w * 0.11f, color.shade(0.8f));
    c.fillRoundRect({b.x, b.y + b.h * 0.15f, b.w * 0.8f, b.h * 0.85f}, b.w * 0.12f, color);
    c.fillRect({b.x + b.w * 0.08f, b.y + b.h * 0.4f, b.w * 0.64f, b.h * 0.12f}, kWhite.withAlpha(180));
    c.line({b.x + b.w * 0.3f, b.y + b.h * 0.1f}, {b.x + b.w * 0.35f, b.y}, 3, Color{160, 160, 160, 200});
}

void key(Canvas& c, Rect b, Color color) {
    c.ring(b.x + b.w * 0.22f, b.cy(), b.w * 0.22f, b.w * 0.1f, color);
    c.fillRect({b.x + b.w * 0.4f, b.cy() - b.h * 0.1f, b.w * 0.6f, b.h * 0.2f}, color);
    c.fillRect({b.x + b.w * 0.75f, b.cy(), b.w * 0.08f, b.h * 0.4f}, color);
    c.fillRect({b.x + b.w * 0.9f, b.cy(), b.w * 0.08f, b.h * 0.3f}, color);
}

void snail(Canvas& c, Rect b, Color color) {
    c.fillRoundRect({b.x, b.y + b.h * 0.72f, b.w, b.h * 0.28f}, b.h * 0.14f, Color::fromHex("#d7ccc8"));
    c.line({b.x + b.w * 0.12f, b.y + b.h * 0.75f}, {b.x + b.w * 0.05f, b.y + b.h * 0.45f}, 3, kInk);
    c.line({b.x + b.w * 0.2f, b.y + b.h * 0.75f}, {b.x + b.w * 0.2f, b.y + b.h * 0.45f}, 3, kInk);
    c.fillEllipse(b.x + b.w * 0.6f, b.y + b.h * 0.45f, b.w * 0.38f, b.h * 0.42f, color);
    c.ring(b.x + b.w * 0.6f, b.y + b.h * 0.45f, b.w * 0.26f, b.w * 0.2f, color.shade(0.7f));
    c.ring(b.x + b.w * 0.6f, b.y + b.h * 0.45f, b.w * 0.12f, b.w * 0.07f, color.shade(0.7f));
}

void onigiri(Canvas& c, Rect b, Color color) {
    c.fillPolygon({{b.cx(), b.y}, {b.x + b.w, b.y + b.h * 0.9f}, {b.x + b.w * 0.9f, b.y + b.h},
                   {b.x + b.w * 0.1f, b.y + b.h}, {b.x, b.y + b.h * 0.9f}},
                  color);
    c.fillRect({b.x + b.w * 0.3f, b.y + b.h * 0.58f, b.w * 0.4f, b.h * 0.42f}, Color::fromHex("#263238"));
}

void plane(Canvas& c, Rect b, Color color) {
    c.fillPolygon({{b.x + b.w * 0.35f, b.cy()}, {b.x + b.w * 0.55f, b.y}, {b.x + b.w * 0.65f, b.y}, {b.x + b.w * 0.6f, b.cy()}},
                  color.shade(0.75f));
    c.fillPolygon({{b.x + b.w * 0.35f, b.cy()}, {b.x + b.w * 0.55f, b.y + b.h}, {b.x + b.w * 0.65f, b.y + b.h},
                   {b.x + b.w * 0.6f, b.cy()}},
                  color.shade(0.75f));
    c.fillPolygon({{b.x, b.y + b.h * 0.25f}, {b.x + b.w * 0.08f, b.y + b.h * 0.25f}, {b.x + b.w * 0.18f, b.cy()},
                   {b.x, b.cy()}},
                  color.shade(0.75f));
    c.fillEllipse(b.x + b.w * 0.5f, b.cy(), b.w * 0.5f, b.h * 0.12f, color);
    c.fillEllipse(b.x + b.w * 0.85f, b.cy() - b.h * 0.03f, b.w * 0.05f, b.h * 0.05f, Color::fromHex("#90caf9"));
}

void mushroom(Canvas& c, Rect b, Color color) {
    c.fillRoundRect({b.x + b.w * 0.35f, b.y + b.h * 0.45f, b.w * 0.3f, b.h * 0.55f}, b.w * 0.1f, Color::fromHex("#fff3e0"));
    c.fillPolygon({{b.x, b.y + b.h * 0.55f}, {b.x + b.w * 0.1f, b.y + b.h * 0.2f}, {b.cx(), b.y},
                   {b.x + b.w * 0.9f, b.y + b.h * 0.2f}, {b.x + b.w, b.y + b.h * 0.55f}},
                  color);
    c.fillEllipse(b.x + b.w * 0.3f, b.y + b.h * 0.3f, b.w * 0.08f, b.w * 0.08f, kWhite);
    c.fillEllipse(b.x + b.w * 0.65f, b.y + b.h * 0.22f, b.w * 0.1f, b.w * 0.1f, kWhite);
}

void bell(Canvas& c, Rect b, Color color) {
    c.fillPolygon({{b.x + b.w * 0.2f, b.y + b.h * 0.3f}, {b.x + b.w * 0.8f, b.y + b.h * 0.3f}, {b.x + b.w, b.y + b.h * 0.85f},
                   {b.x, b.y + b.h * 0.85f}},
                  color);
    // The dome's radius of 0.3 matches the top edge of the body, which runs from 0.2 to 0.8, so
    // the two shapes join flush.
    c.fillEllipse(b.cx(), b.y + b.h * 0.3f, b.w * 0.3f, b.h * 0.25f, color);
    c.fillEllipse(b.cx(), b.y + b.h * 0.9f, b.w * 0.1f, b.h * 0.1f, color.shade(0.7f));
}

void clock(Canvas& c, Rect b, Color color) {
    c.fillEllipse(b.cx(), b.cy(), b.w * 0.5f, b.h * 0.5f, color);
    c.fillEllipse(b.cx(), b.cy(), b.w * 0.42f, b.h * 0.42f, kWhite);
    // In a square box the long hand points straight up and the short one to the right: three
    // o'clock.
    c.line({b.cx(), b.cy()}, {b.cx(), b.y + b.h * 0.18f}, b.w * 0.05f, kInk);
    c.line({b.cx(), b.cy()}, {b.x + b.w * 0.75f, b.cy()}, b.w * 0.05f, kInk);
}

void umbrella(Canvas& c, Rect b, Color color) {
    c.line({b.cx(), b.y + b.h * 0.4f}, {b.cx(), b.y + b.h * 0.92f}, b.w * 0.05f, kInk);
    // The hook's band runs from 0.06 to 0.1 and its centre is 0.08 left of the shaft, so the shaft
    // meets the middle of the band.
    c.ring(b.cx() - b.w * 0.08f, b.y + b.h * 0.92f, b.w * 0.1f, b.w * 0.06f, kInk);
    std::vector<Point> canopy;
    for (int i = 0; i <= 24; ++i) {
        // From 180 to 360 degrees the sine is zero or negative, so the points arch over the line
        // at 0.45 of the height and reach the top of the box at i = 12. Filling the polygon closes
        // it with a straight lower edge.
        const float a = std::numbers::pi_v<float> + float(i) * std::numbers::pi_v<float> / 24;
        canopy.emplace_back(b.cx() + b.w * 0.5f * std::cos(a), b.y + b.h * 0.45f + b.h * 0.45f * std::sin(a));
    }
    c.fillPolygon(canopy, color);
}

void book(Canvas& c, Rect b, Color color) {
    c.fillRoundRect(b, b.w * 0.06f, color);
    c.fillRect({b.x + b.w * 0.1f, b.y, b.w * 0.06f, b.h}, color.shade(0.7f));
    c.fillRect({b.x + b.w * 0.3f, b.y + b.h * 0.2f, b.w * 0.5f, b.h * 0.12f}, kWhite.withAlpha(200));
}

void car(Canvas& c, Rect b, Color color) {
    c.fillRoundRect({b.x + b.w * 0.2f, b.y, b.w * 0.55f, b.h * 0.5f}, b.h * 0.15f, color.shade(0.85f));
    c.fillRect({b.x + b.w * 0.28f, b.y + b.h * 0.1f, b.w * 0.4f, b.h * 0.25f}, Color::fromHex("#bbdefb"));
    // Hides the lower part of the cabin. The body starts at 0.35 of the height, exactly where the
    // window ends (0.1 + 0.25).
    c.fillRoundRect({b.x, b.y + b.h * 0.35f, b.w, b.h * 0.45f}, b.h * 0.15f, color);
    c.fillEllipse(b.x + b.w * 0.22f, b.y + b.h * 0.82f, b.h * 0.18f, b.h * 0.18f, kInk);
    c.fillEllipse(b.x + b.w * 0.78f, b.y + b.h * 0.82f, b.h * 0.18f, b.h * 0.18f, kInk);
}

void bird(Canvas& c, Rect b, Color color) {
    c.fillEllipse(b.x + b.w * 0.45f, b.y + b.h * 0.6f, b.w * 0.4f, b.h * 0.35f, color);
    c.fillEllipse(b.x + b.w * 0.75f, b.y + b.h * 0.35f, b.w * 0.22f, b.h * 0.25f, color);
    c.fillPolygon({{b.x + b.w * 0.92f, b.y + b.h * 0.3f}, {b.x + b.w, b.y + b.h * 0.38f}, {b.x + b.w * 0.92f, b.y + b.h * 0.45f}},
                  Color::fromHex("#ffa000"));
    c.fillEllipse(b.x + b.w * 0.8f, b.y + b.h * 0.32f, b.w * 0.04f, b.w * 0.04f, kInk);
    c.fillEllipse(b.x + b.w * 0.4f, b.y + b.h * 0.55f, b.w * 0.22f, b.h * 0.15f, color.shade(0.8f));
}

const std::map<std::string, Painter>& painters() {
    // Built on the first call and then shared, so lookups do not depend on the order in which
    // global objects are set up. A new painter has no effect until it gets an entry here, under
    // the exact, case-sensitive kind string.
    static const std::map<std::string, Painter> table{
        {"apple", apple},   {"tree", tree},       {"house", house}, {"star", star},       {"heart", heart},
        {"flower", flower}, {"balloon", balloon}, {"fish", fish},   {"cat", cat},         {"sun", sun},
        {"moon", moon},     {"cloud", cloud},     {"cup", cup},     {"key", key},         {"snail", snail},
        {"onigiri", onigiri}, {"plane", plane},   {"mushroom", mushroom}, {"bell", bell}, {"clock", clock},
        {"umbrella", umbrella}, {"book", book},   {"car", car},     {"bird", bird},
    };
    return table;
}

}  // namespace

bool ShapePainter::draw(Canvas& canvas, const std::string& kind, Rect box, Color color) {
    const auto it = painters().find(kind);
    if (it == painters().end()) return false;
    it->second(canvas, box, color);
    return true;
}

bool ShapePainter::knows(const std::string& kind) { return painters().contains(kind); }

}  // namespace vornik::tools
