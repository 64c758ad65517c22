#pragma once
// Where the desktop host shows an ad: an outline with the ad's name along its top edge over
// a light tint, so that the popup below stays readable and its buttons visible. It takes
// no touches.

#include <string>

#include "engine/scene/Node.h"

namespace host {

class HostAdBox : public engine::Node {
public:
    /// A box covering rect (design points, lower-left corner at its origin); nullptr when
    /// its title cannot be made.
    static HostAdBox* create(const std::string& title, const engine::Rect& rect, const engine::Color4B& color);
    bool initWithBox(const std::string& title, const engine::Rect& rect, const engine::Color4B& color);

    void draw(engine::RenderContext& context, const engine::Transform& worldTransform, uint8_t opacity) override;
    std::string getDescriptionText() const override { return title_; }

private:
    std::string title_;
    engine::Color4B outline_;
};

}  // namespace host
