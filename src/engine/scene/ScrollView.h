#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

/// A clipped viewport onto a larger container. The scroll view's content size is its view
/// size; children added to it go into the container, whose position is the content offset
/// and whose scale is the zoom. One touch pans; two touches pinch-zoom between the minimum
/// and maximum scale. Used both as a vertical list (setInnerContainerSize, jumpToTop) and as
/// a two-axis zoomable view (setContentOffset, setZoomScale).
class ScrollView : public Node {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    static ScrollView* create();
    ~ScrollView() override;
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    /// The visible area (same as the content size).
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return contentSize_; }

    /// The node that holds the scrolled content.
    Node* getContainer() const { return container_; }
    Node* getInnerContainer() const { return container_; }
    /// List mode: the container's size, grown to at least the view size (set the view size
    /// first); the offset is then kept within its limits.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// List mode: scrolls so that the container's top edge is at the view's top edge.
    void jumpToTop();

    /// Container position (lower-left of the scaled container) relative to the view's origin.
    /// Animated moves glide there in a short time; a touch on the view stops them.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    /// Lowest offset that still covers the view: view size - scaled container size.
    Vec2 minContainerOffset() const;
    /// Highest offset: (0, 0).
    Vec2 maxContainerOffset() const;

    /// Zooms around the view's centre, within [min scale, max scale].
    void setZoomScale(float scale, bool animated = false);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale_ = scale; }
    void setMaxScale(float scale) { maxScale_ = scale; }
    float getMinScale() const { return minScale_; }
    float getMaxScale() const { return maxScale_; }

    /// With bounce off, offsets are clamped to [min, max] at all times; with bounce on a drag
    /// may pull the container past an end, against a resistance that grows with the distance
    /// and never lets it go further than half the view, and the view glides back when
    /// released. A container smaller than the view hangs from the view's top-left corner.
    void setBounceable(bool bounce) { bounceable_ = bounce; }
    bool isBounceable() const { return bounceable_; }
    /// Whether the scroll view's own touch listener swallows the touches it claims.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    bool clipsChildren() const override { return clipping_; }
    /// True while the user drags or pinches.
    bool isTouchMoved() const { return touchMoved_; }
    /// Wheel zoom (desktop): multiplies the zoom around a world point.
    void zoomAround(const Vec2& worldPoint, float factor);
    /// Called whenever the container moves or zooms: a pan, a glide, a jump, a zoom. The
    /// owner follows the scroll there instead of looking every frame.
    void setOnScroll(std::function<void()> onScroll) { onScroll_ = std::move(onScroll); }

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildren() override;

    void onEnter() override;
    void onExit() override;
    /// Advances a running glide (animated offset or zoom).
    void update(float dt) override;
    EventListenerTouchOneByOne* getTouchListener() const;

protected:
    ScrollView();
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    std::vector<RefPtr<Touch>>::iterator findTouch(const Touch* touch);
    Vec2 clampOffset(const Vec2& offset) const;
    /// Where a drag by delta takes the container, past an end only against the resistance.
    Vec2 draggedOffset(const Vec2& delta) const;
    /// Sets the zoom so that the content under the world point stays under it.
    void zoomTo(float scale, const Vec2& worldPoint);
    void moveContainer(const Vec2& offset);
    void glideTo(const Vec2& offset, float scale);
    void stopGlide();
    void pinch();

    Node* container_ = nullptr;
    Direction direction_ = Direction::BOTH;
    float minScale_ = 1.0f;
    float maxScale_ = 1.0f;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchMoved_ = false;
    bool swallow_ = true;
    /// The touches held on the view, retained so that one whose end never arrives stays valid.
    std::vector<RefPtr<Touch>> touches_;
    float pinchStartDistance_ = 0.0f;
    float pinchStartScale_ = 1.0f;
    RefPtr<EventListenerTouchOneByOne> listener_;
    std::function<void()> onScroll_;

    struct Glide {
        Vec2 fromOffset, toOffset;
        float fromScale = 1.0f, toScale = 1.0f;
        float elapsed = 0.0f;
    };
    bool gliding_ = false;
    Glide glide_;
};

}  // namespace engine
