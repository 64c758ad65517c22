/*
 * Draws a labelled placeholder where an ad would be. initWithBox builds the box with its tag and
 * title as children, and placeTag then moves the tag among eight fixed places as the surroundings
 * change. Drawing works from the world transform and the opacity handed down, while placing works
 * from the box's own position, so the two agree only while the box's parent sits unscaled at the
 * world origin.
 */
#include "host/HostAdBox.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/Label.h"
#include "host/OverlayStyle.h"

namespace host {

namespace {

constexpr float kOutlineWidth = 4.0f;
constexpr float kAdTitleFontSize = 16.0f;
constexpr float kTagPadding = 6.0f;
// The tint is faint enough for the popup's pictures and texts below to read through it.
constexpr uint8_t kTintAlpha = 28;

// Maps two opposite corners and sorts them, so a mirrored node still gives a positive size.
// Rotation is not covered, as the other two corners are ignored.
engine::Rect worldRect(const engine::Transform& transform, const engine::Size& size) {
    const engine::Vec2 a = transform.apply(engine::Vec2());
    const engine::Vec2 b = transform.apply(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The product is computed as int, so it cannot overflow: 28 at opacity 128 gives 3584 / 255 = 14.
uint8_t faded(uint8_t alpha, uint8_t opacity) { return static_cast<uint8_t>(alpha * opacity / 255); }

}  // namespace

void HostAdTag::draw(engine::RenderContext& context, const engine::Transform& worldTransform, uint8_t opacity) {
    context.fillRect(worldRect(worldTransform, contentSize_),
                     engine::Color4B{plate_.r, plate_.g, plate_.b, faded(plate_.a, opacity)});
}

// The box is returned autoreleased, so the caller must add it to a parent or retain it to keep it.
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
    // The caller's alpha is dropped; outline and tag plate start opaque and fade only with the
    // node's opacity.
    outline_ = engine::Color4B{color.r, color.g, color.b, 255};
    setAnchorPoint(engine::Vec2());
    setPosition(rect.origin);
    setContentSize(rect.size);
    engine::Label* label = makeTitleLabel(title, kAdTitleFontSize);
    tag_ = engine::createNode<HostAdTag>();
    if (label == nullptr || tag_ == nullptr) return false;
    tag_->setPlateColor(outline_);
    tag_->setAnchorPoint(engine::Vec2());
    const engine::Size text = label->getContentSize();
    // The padding is whole on each side but halved above and below: a text of 80 by 20 gives a tag
    // of 92 by 26.
    tag_->setContentSize(engine::Size(text.width + 2 * kTagPadding, text.height + kTagPadding));
    label->setPosition(tag_->getContentSize().width / 2, tag_->getContentSize().height / 2);
    tag_->addChild(label);
    addChild(tag_);
    // The real screen is not known yet, so the box's upper right corner stands for its limit until
    // placeTag is called again.
    placeTag({}, engine::Size(rect.getMaxX(), rect.getMaxY()));
    return true;
}

void HostAdBox::placeTag(const std::vector<engine::Rect>& keepClear, const engine::Size& screen) {
    const engine::Size box = contentSize_;
    const engine::Size tag = tag_->getContentSize();
    const float inset = kOutlineWidth;
    // Places in the box's own space, by preference: the lower corners lie below most popups.
    const engine::Vec2 places[] = {
        {inset, inset},
        {box.width - tag.width - inset, inset},
        {inset, -tag.height},
        {box.width - tag.width - inset, -tag.height},
        {inset, box.height - tag.height - inset},
        {box.width - tag.width - inset, box.height - tag.height - inset},
        {inset, box.height},
        {box.width - tag.width - inset, box.height},
    };
    // Touching the screen's edge still counts as inside.
    const engine::Rect onScreen(0.0f, 0.0f, screen.width, screen.height);
    for (const engine::Vec2& place : places) {
        const engine::Rect world(getPosition().x + place.x, getPosition().y + place.y, tag.width, tag.height);
        const bool inside = world.getMinX() >= onScreen.getMinX() && world.getMinY() >= onScreen.getMinY() &&
                            world.getMaxX() <= onScreen.getMaxX() && world.getMaxY() <= onScreen.getMaxY();
        const bool clear = std::none_of(keepClear.begin(), keepClear.end(),
                                        [&](const engine::Rect& other) { return world.intersectsRect(other); });
        if (inside && clear) {
            tag_->setPosition(place);
            tag_->setVisible(true);
            return;
        }
    }
    // The tag keeps its last position while hidden, so getTagBox has to test visibility before
    // reporting a rectangle.
    tag_->setVisible(false);
}

engine::Rect HostAdBox::getTagBox() const {
    return tag_->isVisibleInTree() ? tag_->getWorldBoundingBox() : engine::Rect();
}

// The tint goes down first so that the outline stays at full strength over it.
void HostAdBox::draw(engine::RenderContext& context, const engine::Transform& worldTransform, uint8_t opacity) {
    const engine::Rect world = worldRect(worldTransform, contentSize_);
    context.fillRect(world, engine::Color4B{outline_.r, outline_.g, outline_.b, faded(kTintAlpha, opacity)});
    context.drawRectOutline(world, engine::Color4B{outline_.r, outline_.g, outline_.b, faded(outline_.a, opacity)},
                            kOutlineWidth);
}

}  // namespace host
