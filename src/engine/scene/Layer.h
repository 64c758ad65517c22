#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// A node that fills the screen: content size = visible size, anchor (0.5, 0.5) but
/// ignored for positioning unless setIgnoreAnchorPointForPosition(false) is called.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

/// A layer filled with one colour (RGBA). The colour's alpha applies to the fill only; the
/// node's opacity (255 unless changed) cascades to the fill and the children as usual.
class LayerColor : public Layer {
public:
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) override;
    /// The fill's own alpha (multiplied with the cascaded opacity when drawn).
    uint8_t getFillAlpha() const { return fillAlpha_; }

private:
    uint8_t fillAlpha_ = 0;
};

}  // namespace engine
