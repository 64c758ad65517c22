/*
 * Wraps the scroll view's own touch handlers so that a watcher sees the same touches as panning
 * and zooming do. Touches the watcher claims are held in watched_ from their beginning until they
 * end, are cancelled or the view leaves the scene.
 */
#include "game/play/QuiloScrollView.h"

#include <algorithm>

#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"

namespace game {

using engine::Event;
using engine::Touch;

QuiloScrollView* QuiloScrollView::create() { return engine::createNode<QuiloScrollView>(); }

void QuiloScrollView::setSwallowsTouches(bool swallow) { setSwallowTouches(swallow); }

void QuiloScrollView::watchTouches(std::function<bool(Touch*)> began, std::function<void(Touch*)> ended) {
    listener_->onTouchBegan = [this, began = std::move(began)](Touch* touch, Event*) {
        // Both calls are made before the results are combined; joining them with || directly would
        // hide panning touches from the watcher.
        const bool panning = onTouchBegan(touch);
        const bool watched = began(touch);
        if (watched) watched_.push_back(touch);
        return panning || watched;
    };
    listener_->onTouchEnded = [this, ended = std::move(ended)](Touch* touch, Event*) {
        onTouchEnded(touch);
        if (forgetWatched(touch)) ended(touch);
    };
    // A cancelled touch ends the pan but is dropped without calling `ended`, so it can't count as
    // a tap.
    listener_->onTouchCancelled = [this](Touch* touch, Event*) {
        onTouchEnded(touch);
        forgetWatched(touch);
    };
}

bool QuiloScrollView::forgetWatched(const Touch* touch) {
    const auto found = std::find_if(watched_.begin(), watched_.end(),
                                    [touch](const engine::RefPtr<Touch>& held) { return held.get() == touch; });
    if (found == watched_.end()) return false;
    watched_.erase(found);
    return true;
}

void QuiloScrollView::onExit() {
    // A touch still down at this point is no longer reported to `ended`.
    watched_.clear();
    ScrollView::onExit();
}

}  // namespace game
