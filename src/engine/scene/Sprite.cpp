/*
 * Makes nodes that show one texture, loaded by file name through the texture cache or handed in
 * directly. Each way of setting a texture ends in the pointer overload of setTexture(), which also
 * resizes the node to fit, and draw() stretches the texture over that size in world space.
 */
#include "engine/scene/Sprite.h"

#include "engine/platform/Texture2D.h"
#include "engine/render/RenderContext.h"

namespace engine {

namespace {

// The create pattern for initialisers other than init().
template <class Init>
Sprite* createSprite(Init&& initialise) {
    auto* sprite = new Sprite();
    if (initialise(*sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create(const std::string& file) {
    return createSprite([&](Sprite& sprite) { return sprite.initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createSprite([&](Sprite& sprite) { return sprite.initWithTexture(texture); });
}

Sprite* Sprite::create() { return createNode<Sprite>(); }

bool Sprite::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) { return init() && setTexture(file); }

bool Sprite::initWithTexture(Texture2D* texture) {
    // Unlike setTexture(), which accepts null and then shows nothing, creation from a null texture
    // fails.
    if (texture == nullptr || !init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A failed load leaves the previous texture, size and name in place.
    if (texture == nullptr) {
        return false;
    }
    setTexture(texture);
    // Set after the call above, which clears the name.
    fileName_ = file;
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    fileName_.clear();
    setContentSize(texture != nullptr ? texture->getContentSize() : Size());
}

void Sprite::setTexture(Texture2D* texture, const std::string& file) {
    setTexture(texture);
    fileName_ = file;
}

void Sprite::draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) {
    if (!texture_) {
        return;
    }
    // Two opposite corners define the drawn rectangle: a 30 x 40 sprite at scale 2 with its
    // lower-left at (10, 20) reaches (70, 100), giving 60 x 80.
    const Vec2 lowerLeft = worldTransform.apply(Vec2());
    const Vec2 upperRight = worldTransform.apply(Vec2(contentSize_.width, contentSize_.height));
    const Rect worldRect(lowerLeft, Size(upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y));
    context.drawTexture(texture_.get(), worldRect, opacity, color_);
}

}  // namespace engine
