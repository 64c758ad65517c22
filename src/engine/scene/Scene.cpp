/*
 * Creates scenes sized to the visible screen, returning null when set-up fails.
 */
#include "engine/scene/Scene.h"

namespace engine {

Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    fillVisibleSize();
    return true;
}

}  // namespace engine
