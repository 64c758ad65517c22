#include "engine/scene/ScrollView.h"

#include <algorithm>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr float kGlideSeconds = 0.2f;

// How hard the end of the content resists being pulled: a pull of one reach shows a bit more
// than a third of it, and no pull ever goes a whole reach past the end.
constexpr float kPullResistance = 0.55f;

// A lowest limit above the highest means the content is smaller than the view, a range std::clamp
// does not accept. For a view of 100 and content of 60 the limits are 40 and 0: x takes 0, which
// keeps the left edges together, and y takes 40, which puts the content's top at 40 + 60 = 100.
float clampAxis(float value, float lowest, float highest, bool hangFromLowest) {
    if (lowest > highest) {
        return hangFromLowest ? lowest : highest;
    }
    return std::clamp(value, lowest, highest);
}

// The distance shown for a pull of that distance past an end, and back.
float shownPull(float pulled, float reach) { return reach * (1.0f - 1.0f / (pulled * kPullResistance / reach + 1.0f)); }
float pulledFor(float shown, float reach) { return reach * shown / (kPullResistance * (reach - shown)); }

// One axis of a drag with bounce. Inside [lowest, highest] the offset follows the finger; past
// an end, the finger's own distance past it is worked out from what is shown, moved by the
// delta and shown again through the resistance, so each further pull shows less and less more.
float dragAxis(float offset, float delta, float lowest, float highest, float reach) {
    if (reach <= 0.0f) return std::clamp(offset + delta, lowest, highest);
    const float mostShown = reach * 0.999f;
    float finger = offset;
    if (offset > highest) finger = highest + pulledFor(std::min(offset - highest, mostShown), reach);
    if (offset < lowest) finger = lowest - pulledFor(std::min(lowest - offset, mostShown), reach);
    finger += delta;
    if (finger > highest) return highest + shownPull(finger - highest, reach);
    if (finger < lowest) return lowest - shownPull(lowest - finger, reach);
    return finger;
}

}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    if (view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init() {
    if (!Node::init()) {
        return false;
    }
    container_ = Node::create();
    if (container_ == nullptr) {
        return false;
    }
    // The full form: the shorter ones forward to the overrides, which add to the container.
    Node::addChild(container_, 0, -1);
    // The callbacks capture this, and onExit() unregisters the listener. A cancelled touch is
    // handled as an ended one, so it also leaves the held list and lets the view settle.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener_->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener_->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener_->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    return true;
}

void ScrollView::setViewSize(const Size& size) { setContentSize(size); }

void ScrollView::setInnerContainerSize(const Size& size) {
    container_->setContentSize(
        Size(std::max(size.width, contentSize_.width), std::max(size.height, contentSize_.height)));
    moveContainer(clampOffset(getContentOffset()));
}

const Size& ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }

void ScrollView::jumpToTop() {
    stopGlide();
    // The lowest y offset lines up the top edges: with a view 100 high and content 300 high it is
    // -200, and -200 + 300 = 100.
    moveContainer(Vec2(getContentOffset().x, minContainerOffset().y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    // With bounce on, the offset is taken as given, even outside the limits.
    const Vec2 target = bounceable_ ? offset : clampOffset(offset);
    if (animated) {
        glideTo(target, getZoomScale());
        return;
    }
    stopGlide();
    moveContainer(target);
}

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& inner = container_->getContentSize();
    return Vec2(contentSize_.width - inner.width * container_->getScaleX(),
                contentSize_.height - inner.height * container_->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const { return Vec2(); }

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 lowest = minContainerOffset();
    const Vec2 highest = maxContainerOffset();
    // Content narrower or shorter than the view keeps its left and top edges on the view's.
    return Vec2(clampAxis(offset.x, lowest.x, highest.x, false), clampAxis(offset.y, lowest.y, highest.y, true));
}

void ScrollView::setZoomScale(float scale, bool animated) {
    const Vec2 centre = convertToWorldSpace(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
    if (!animated) {
        stopGlide();
        zoomTo(scale, centre);
        return;
    }
    // Work out where the zoom ends, then glide there from here.
    const Vec2 startOffset = getContentOffset();
    const float startScale = getZoomScale();
    // zoomTo() serves here as a calculator: it applies the zoom, the resulting offset and clamped
    // scale are read back, and the start state is restored before the glide begins. Without the
    // restore the glide would start at its own end.
    zoomTo(scale, centre);
    const Vec2 endOffset = getContentOffset();
    const float endScale = getZoomScale();
    container_->setScale(startScale);
    moveContainer(startOffset);
    glideTo(endOffset, endScale);
}

float ScrollView::getZoomScale() const { return container_->getScaleX(); }

void ScrollView::zoomAround(const Vec2& worldPoint, float factor) {
    stopGlide();
    zoomTo(getZoomScale() * factor, worldPoint);
}

void ScrollView::zoomTo(float scale, const Vec2& worldPoint) {
    // Ordering the two limits keeps std::clamp valid even while the minimum is set above the
    // maximum. Both default to 1, so the zoom stays at 1 until they are changed.
    const float newScale = std::clamp(scale, std::min(minScale_, maxScale_), std::max(minScale_, maxScale_));
    const float oldScale = getZoomScale();
    const Vec2 point = convertToNodeSpace(worldPoint);
    // Finds the unscaled content position under the point, then picks the offset that puts it back
    // there. With point 50, offset 0 and a zoom from 1 to 2, the content position is 50 and the
    // new offset 50 - 100 = -50. Clamping with bounce off may still shift it.
    const Vec2 contentPoint = (point - getContentOffset()) / oldScale;
    container_->setScale(newScale);
    const Vec2 offset = point - contentPoint * newScale;
    moveContainer(bounceable_ ? offset : clampOffset(offset));
}

void ScrollView::moveContainer(const Vec2& offset) {
    container_->setPosition(offset);
    if (onScroll_) onScroll_();
}

void ScrollView::glideTo(const Vec2& offset, float scale) {
    // Starts from the current offset and scale, so a glide that replaces a running one continues
    // without a jump.
    glide_ = Glide{getContentOffset(), offset, getZoomScale(), scale, 0.0f};
    gliding_ = true;
    scheduleUpdate();
}

void ScrollView::stopGlide() {
    if (gliding_) {
        gliding_ = false;
        unscheduleUpdate();
    }
}

void ScrollView::update(float dt) {
    if (!gliding_) {
        return;
    }
    glide_.elapsed += dt;
    const float t = std::min(1.0f, glide_.elapsed / kGlideSeconds);
    // Ease-out: fast at first, slowing towards the end. After 0.1 s of the 0.2 s, t is 0.5 and 1 -
    // 0.25 = 0.75 of the way is done. Scale and offset share this factor, which keeps the zoom's
    // fixed point steady on the way.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    container_->setScale(glide_.fromScale + (glide_.toScale - glide_.fromScale) * eased);
    moveContainer(glide_.fromOffset + (glide_.toOffset - glide_.fromOffset) * eased);
    if (t >= 1.0f) {
        stopGlide();
    }
}

void ScrollView::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    listener_->setSwallowTouches(swallow);
}

bool ScrollView::isSwallowTouches() const { return swallow_; }

EventListenerTouchOneByOne* ScrollView::getTouchListener() const { return listener_.get(); }

std::vector<RefPtr<Touch>>::iterator ScrollView::findTouch(const Touch* touch) {
    return std::find_if(touches_.begin(), touches_.end(), [touch](const RefPtr<Touch>& held) { return held.get() == touch; });
}

bool ScrollView::onTouchBegan(Touch* touch) {
    // A third touch is refused, since pinch() works with exactly two.
    if (touches_.size() >= 2 || !isVisibleInTree() || !getWorldBoundingBox().containsPoint(touch->getLocation())) {
        return false;
    }
    stopGlide();
    if (touches_.empty()) {
        touchMoved_ = false;
    }
    touches_.push_back(touch);
    // The second touch fixes the reference distance and scale that the whole pinch is measured
    // against.
    if (touches_.size() == 2) {
        pinchStartDistance_ = touches_[0]->getLocation().distance(touches_[1]->getLocation());
        pinchStartScale_ = getZoomScale();
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (findTouch(touch) == touches_.end()) {
        return;
    }
    if (touches_.size() == 2) {
        pinch();
        return;
    }
    Vec2 delta = touch->getDelta();
    if (direction_ == Direction::NONE) {
        return;
    }
    if (direction_ == Direction::VERTICAL) {
        delta.x = 0.0f;
    } else if (direction_ == Direction::HORIZONTAL) {
        delta.y = 0.0f;
    }
    // The delta is in world points; the container moves in this view's space.
    const Vec2 local = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getLocation() - delta);
    if (local == Vec2()) {
        return;
    }
    touchMoved_ = true;
    moveContainer(bounceable_ ? draggedOffset(local) : clampOffset(getContentOffset() + local));
}

Vec2 ScrollView::draggedOffset(const Vec2& delta) const {
    // The ends the view settles on; content smaller than the view has one place on that axis.
    const Vec2 lowest = minContainerOffset();
    const Vec2 highest = maxContainerOffset();
    const Vec2 hanging = clampOffset(getContentOffset());
    const float lowX = lowest.x > highest.x ? hanging.x : lowest.x;
    const float highX = lowest.x > highest.x ? hanging.x : highest.x;
    const float lowY = lowest.y > highest.y ? hanging.y : lowest.y;
    const float highY = lowest.y > highest.y ? hanging.y : highest.y;
    const Vec2 offset = getContentOffset();
    return Vec2(dragAxis(offset.x, delta.x, lowX, highX, contentSize_.width * 0.5f),
                dragAxis(offset.y, delta.y, lowY, highY, contentSize_.height * 0.5f));
}

void ScrollView::pinch() {
    const Vec2 a = touches_[0]->getLocation();
    const Vec2 b = touches_[1]->getLocation();
    const float distance = a.distance(b);
    // Touches on the same spot give no usable ratio.
    if (pinchStartDistance_ <= 0.0f || distance <= 0.0f) {
        return;
    }
    touchMoved_ = true;
    // Scaling from the start values avoids adding up rounding errors: a distance grown from 100 to
    // 150 with a start scale of 1 asks for 1.5.
    zoomTo(pinchStartScale_ * distance / pinchStartDistance_, (a + b) * 0.5f);
}

void ScrollView::onTouchEnded(Touch* touch) {
    const auto found = findTouch(touch);
    if (found == touches_.end()) {
        return;
    }
    touches_.erase(found);
    // While one finger of a pinch remains, it goes on as a pan and settling waits for it.
    if (!touches_.empty()) {
        return;
    }
    touchMoved_ = false;
    const Vec2 settled = clampOffset(getContentOffset());
    if (!(settled == getContentOffset())) {
        glideTo(settled, getZoomScale());
    }
}

void ScrollView::addChild(Node* child) { container_->addChild(child); }

void ScrollView::addChild(Node* child, int localZOrder) { container_->addChild(child, localZOrder); }

void ScrollView::addChild(Node* child, int localZOrder, int tag) { container_->addChild(child, localZOrder, tag); }

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    container_->addChild(child, localZOrder, name);
}

// Empties the container but keeps it, as container_ must stay valid for the view's lifetime.
void ScrollView::removeAllChildren() { container_->removeAllChildren(); }

void ScrollView::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void ScrollView::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    // With the listener removed, the ends of held touches no longer arrive, so they are dropped
    // here to leave room for new ones on re-entry.
    touches_.clear();
    touchMoved_ = false;
    stopGlide();
    Node::onExit();
}

}  // namespace engine
