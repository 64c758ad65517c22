/*
 * Provides nodes that cover the visible screen and a variant that paints its area in one colour.
 * The LayerColor factories and init all end in the three-argument initWithColor, which first sets
 * up a full-screen layer and then replaces its size.
 */
#include "engine/scene/Layer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    return createNode<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    fillVisibleSize();
    return true;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The call names Layer on purpose: a virtual init() would reach LayerColor::init, which calls
    // initWithColor again without end.
    if (!Layer::init()) {
        return false;
    }
    // The colour's alpha belongs to the fill alone: children of a translucent shade stay opaque.
    setColor(Color3B{color.r, color.g, color.b});
    fillAlpha_ = color.a;
    // Must come after Layer::init, which sets the size to the visible screen.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) {
    Vec2 a = worldTransform.apply(Vec2());
    Vec2 b = worldTransform.apply(Vec2(contentSize_.width, contentSize_.height));
    // A negative scale swaps the two corners, so the minimum and the absolute differences keep the
    // size from going negative.
    Rect world(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    // A fill alpha of 128 under an opacity of 128 gives 64.
    const auto alpha = static_cast<uint8_t>(fillAlpha_ * opacity / 255);
    context.fillRect(world, Color4B{color_.r, color_.g, color_.b, alpha});
}

}  // namespace engine
