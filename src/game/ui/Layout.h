#pragma once
// Small placement helpers shared by scenes and popups.

#include "engine/scene/Node.h"

namespace game {

/// The middle of the node's own box, in its own coordinates: where a child goes to sit
/// centred on it.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

/// Adds the popup to the parent at the parent's centre, above what the parent holds; nothing
/// for a popup that could not be made.
inline void addCentred(engine::Node* parent, engine::Node* popup) {
    if (!popup) return;
    popup->setPosition(centreOf(parent));
    parent->addChild(popup);
}

}  // namespace game
