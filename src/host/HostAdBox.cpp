#include "host/HostAdBox.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/Label.h"
#include "host/OverlayStyle.h"

namespace host {

namespace {

constexpr float kOutlineWidth = 4.0f;
constexpr float kTitleBandHeight = 40.0f;
constexpr float kAdTitleFontSize = 24.0f;
// The tint is faint enough for the popup's pictures and texts below to read through it.
constexpr uint8_t kTintAlpha = 40;

}  // namespace

HostAdBox* HostAdBox::create(const std::string& title, const engine::Rect& rect, const engine::Color4B& color) {
    auto* box = new HostAdBox();
    if (box->initWithBox(title, rect, color)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool HostAdBox::initWithBox(const std::string& title, const engine::Rect& rect, const engine::Color4B& color) {
    if (!Node::init()) return false;
    title_ = title;
    // The alpha of the given colour is ignored; the band and outline start from full opacity.
    outline_ = engine::Color4B{color.r, color.g, color.b, 255};
    // A zero anchor makes the position name the lower-left corner, matching the rectangle's
    // origin.
    setAnchorPoint(engine::Vec2());
    setPosition(rect.origin);
    setContentSize(rect.size);
    engine::Label* label = makeTitleLabel(title, kAdTitleFontSize);
    if (label == nullptr) return false;
    // Centres the title in the band: in a box 250 high it sits at y 230.
    label->setPosition(rect.size.width / 2, rect.size.height - kTitleBandHeight / 2);
    addChild(label);
    return true;
}

void HostAdBox::draw(engine::RenderContext& context, const engine::Transform& worldTransform, uint8_t opacity) {
    const engine::Vec2 a = worldTransform.apply(engine::Vec2());
    const engine::Vec2 b = worldTransform.apply(engine::Vec2(contentSize_.width, contentSize_.height));
    // Taking minimum and absolute difference keeps the size positive even if the transform flips
    // the box.
    const engine::Rect world(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    // The product is computed as int, so it cannot overflow a byte: alpha 40 at opacity 128 gives
    // 5120 / 255, which is 20.
    const auto faded = [opacity](uint8_t alpha) { return static_cast<uint8_t>(alpha * opacity / 255); };
    context.fillRect(world, engine::Color4B{outline_.r, outline_.g, outline_.b, faded(kTintAlpha)});
    // A box lower than the band gets a band of its own height, so nothing is painted below it.
    const float band = std::min(kTitleBandHeight, world.size.height);
    context.fillRect(engine::Rect(world.getMinX(), world.getMaxY() - band, world.size.width, band),
                     engine::Color4B{outline_.r, outline_.g, outline_.b, faded(outline_.a)});
    context.drawRectOutline(world, engine::Color4B{outline_.r, outline_.g, outline_.b, faded(outline_.a)},
                            kOutlineWidth);
}

}  // namespace host
