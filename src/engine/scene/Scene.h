#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// Root of a tree that the director runs. Its content size is the visible size.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    /// True for transition scenes, which wrap the scene being entered.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
