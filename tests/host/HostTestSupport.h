#pragma once
// Helpers of the host tests: a fresh director, frames, taps and node look-ups in a tree.

#include <functional>
#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

namespace hosttest {

inline void runFrames(int count = 1) {
    for (int i = 0; i < count; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

/// The first node in draw order whose text (label or button title) is the given text.
inline engine::Node* findByText(engine::Node* root, const std::string& text) {
    if (root == nullptr) return nullptr;
    if (root->getDescriptionText() == text) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = findByText(child, text)) return found;
    }
    return nullptr;
}

/// A touch began and ended at the design point.
inline void tap(const engine::Vec2& point) {
    engine::RefPtr<engine::Touch> touch = engine::Touch::create(1, point);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::TouchPhase::BEGAN, touch.get());
    dispatcher->dispatchTouch(engine::TouchPhase::ENDED, touch.get());
}

inline engine::Vec2 centreOf(engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    return {box.getMidX(), box.getMidY()};
}

}  // namespace hosttest
