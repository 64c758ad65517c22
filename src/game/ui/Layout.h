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

}  // namespace game
