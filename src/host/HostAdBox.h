#pragma once
// Where the desktop host shows an ad: an outline over a faint tint, so that the popup below
// stays readable and its buttons visible, and a small tag with the ad's name, placed where it
// crosses none of the game's buttons and texts. It takes no touches.

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace host {

/// The tag naming an ad box: a filled plate holding the name. Dumped (as `HostAdTag`) so
/// that its place can be checked against the game's buttons and texts.
class HostAdTag : public engine::Node {
public:
    void draw(engine::RenderContext& context, const engine::Transform& worldTransform, uint8_t opacity) override;
    void setPlateColor(const engine::Color4B& color) { plate_ = color; }

private:
    engine::Color4B plate_;
};

class HostAdBox : public engine::Node {
public:
    /// A box covering rect (design points, lower-left corner at its origin); nullptr when
    /// its title cannot be made.
    static HostAdBox* create(const std::string& title, const engine::Rect& rect, const engine::Color4B& color);
    bool initWithBox(const std::string& title, const engine::Rect& rect, const engine::Color4B& color);

    /// Moves the tag to the first of its places (inside the box's lower corners, under it,
    /// inside its upper corners, over it) that lies on the screen and crosses none of the
    /// rectangles (world design points); with no such place the tag is hidden.
    void placeTag(const std::vector<engine::Rect>& keepClear, const engine::Size& screen);
    /// The tag's world rectangle; size zero while it is hidden.
    engine::Rect getTagBox() const;

    void draw(engine::RenderContext& context, const engine::Transform& worldTransform, uint8_t opacity) override;
    std::string getDescriptionText() const override { return title_; }

private:
    std::string title_;
    engine::Color4B outline_;
    HostAdTag* tag_ = nullptr;  // child
};

}  // namespace host
