#pragma once
// A plain labelled button of the host's overlays: a coloured box that needs no image.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
}  // namespace engine

namespace host {

/// Positioned by its lower-left corner like any layer. Claims touches inside it while it
/// and its ancestors are visible; a touch released inside presses it.
class HostButton : public engine::LayerColor {
public:
    /// nullptr when the box cannot be made.
    static HostButton* create(const std::string& title, const engine::Size& size, const engine::Color4B& color);
    bool initWithTitle(const std::string& title, const engine::Size& size, const engine::Color4B& color);

    void setOnPressed(std::function<void()> onPressed) { onPressed_ = std::move(onPressed); }
    std::string getDescriptionText() const override { return title_; }
    void onEnter() override;
    void onExit() override;

private:
    bool contains(const engine::Vec2& worldPoint) const;

    std::string title_;
    std::function<void()> onPressed_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};

}  // namespace host
