/*
 * Turns taps, drags and pinches into touch phases sent synchronously to the director's dispatcher.
 * Gestures are built from down, move and up, which share one map of the touches that are down. An
 * id enters the map before its began phase and leaves it before its ended or cancelled phase.
 * Frames run only between the moves of a drag or a pinch.
 */
#include "engine/event/TouchInjector.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
void dispatch(TouchPhase phase, Touch* touch) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, touch);
}
}  // namespace

TouchInjector::TouchInjector(std::function<void()> runFrame) : runFrame_(std::move(runFrame)) {}

TouchInjector::~TouchInjector() {
    // Cancel erases the entry, so each pass starts again from begin() instead of advancing an
    // iterator that is no longer valid.
    while (!touches_.empty()) {
        cancel(touches_.begin()->first);
    }
}

void TouchInjector::down(int id, const Vec2& point) {
    if (isDown(id)) {
        cancel(id);
    }
    RefPtr<Touch> touch(Touch::create(id, point));
    touches_[id] = touch;
    dispatch(TouchPhase::BEGAN, touch.get());
}

void TouchInjector::move(int id, const Vec2& point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second;
    touch->moveTo(point);
    dispatch(TouchPhase::MOVED, touch.get());
}

void TouchInjector::up(int id, const Vec2& point) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second;
    // Erased before the dispatch, so listeners already see the id as up; the local reference keeps
    // the touch alive meanwhile.
    touches_.erase(it);
    // Moving to an unchanged point would overwrite the previous location and zero the delta left
    // by the last move.
    if (!(touch->getLocation() == point)) {
        touch->moveTo(point);
    }
    dispatch(TouchPhase::ENDED, touch.get());
}

void TouchInjector::cancel(int id) {
    auto it = touches_.find(id);
    if (it == touches_.end()) {
        return;
    }
    RefPtr<Touch> touch = it->second;
    touches_.erase(it);
    dispatch(TouchPhase::CANCELLED, touch.get());
}

void TouchInjector::tap(const Vec2& point) {
    down(0, point);
    up(0, point);
}

void TouchInjector::drag(const Vec2& from, const Vec2& to, float seconds) {
    float interval = Director::getInstance()->getAnimationInterval();
    // At 60 frames a second, 0.25 seconds gives 15 steps; a time of 0 still gives one, so the
    // division below is valid.
    int steps = std::max(1, static_cast<int>(std::lround(seconds / interval)));
    down(0, from);
    for (int i = 1; i <= steps; ++i) {
        runFrame();
        float t = static_cast<float>(i) / static_cast<float>(steps);
        move(0, from + (to - from) * t);
    }
    up(0, to);
}

void TouchInjector::pinch(const Vec2& center, float scale) {
    float startHalf = kPinchStartSpan * 0.5f;
    // Scale 2 takes each finger from 100 to 200 points off the centre; 0 or less is clamped,
    // ending at 1 point, so the fingers never cross.
    float endHalf = startHalf * std::max(scale, 0.01f);
    down(0, center - Vec2(startHalf, 0));
    down(1, center + Vec2(startHalf, 0));
    Vec2 last0, last1;
    for (int i = 1; i <= kPinchFrames; ++i) {
        runFrame();
        float t = static_cast<float>(i) / static_cast<float>(kPinchFrames);
        float half = startHalf + (endHalf - startHalf) * t;
        last0 = center - Vec2(half, 0);
        last1 = center + Vec2(half, 0);
        move(0, last0);
        move(1, last1);
    }
    up(0, last0);
    up(1, last1);
}

void TouchInjector::runFrame() {
    if (runFrame_) {
        runFrame_();
        return;
    }
    Director* director = Director::getInstance();
    director->mainLoop(director->getAnimationInterval());
}

}  // namespace engine
