#pragma once

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class Label;
class Texture2D;
class EventListenerTouchOneByOne;

/// A push button made from a normal image, with an optional title. Anchor at its centre.
/// It claims a touch only when it is enabled, touch-enabled, it and all its ancestors are
/// visible, and the touch lies inside it; it swallows the touches it claims. A touch that
/// ends outside the button is reported as CANCELED, not ENDED.
class Button : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    /// A button showing the normal image (search paths or absolute). A missing image gives
    /// a button of size zero (never nullptr), logged. Selected and disabled images are optional.
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disabledImage = "");
    ~Button() override;

    using Node::init;
    bool init(const std::string& normalImage, const std::string& selectedImage,
              const std::string& disabledImage);

    /// Replaces the normal image (the content size follows it; a missing image gives size zero).
    void loadTextureNormal(const std::string& normalImage);
    const std::string& getNormalImage() const { return normalImage_; }

    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }
    /// Whether anything listens to the button (a button used as a picture has no listener).
    bool hasTouchEventListener() const { return static_cast<bool>(callback_); }
    /// Whether a touch on the button would be claimed now: enabled, touch-enabled, shown and
    /// in the running scene.
    bool canBePressed() const { return isRunning() && canClaimTouches(); }
    /// Presses the button as a tap on it would, began then ended; false (and nothing
    /// reported) when it cannot be pressed now.
    bool press();

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& color);
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// True while a touch that began on the button is held inside it.
    bool isHighlighted() const { return highlighted_; }

    void onEnter() override;
    void onExit() override;
    std::string getDescriptionImage() const override { return normalImage_; }
    std::string getDescriptionText() const override;

protected:
    Button();
    bool hitTest(const Vec2& worldPoint) const;
    bool canClaimTouches() const;
    void report(TouchEventType type);
    void showStateImage();
    void rebuildTitle(std::string text);

    std::string normalImage_;
    RefPtr<Texture2D> normalTexture_;
    RefPtr<Texture2D> selectedTexture_;
    RefPtr<Texture2D> disabledTexture_;
    Sprite* normalSprite_ = nullptr;  // child, not dumped
    Label* title_ = nullptr;          // child, created on first title call
    std::string titleFont_;
    float titleFontSize_ = 20.0f;
    Color3B titleColor_ = Color3B::WHITE;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool highlighted_ = false;
    TouchCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
};

}  // namespace engine
