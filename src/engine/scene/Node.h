#pragma once
// The scene-graph node: geometry, hierarchy, lifecycle hooks, actions and listeners.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class RenderContext;
class Node;

template <class T, class... Args>
T* createNode(Args&&... args);
template <class T, class... Args>
T* initNode(T* node, Args&&... args);

/// A node of the scene tree. The parent retains its children. Positions are where the
/// anchor point sits in the parent's space. Removing a node stops its actions and
/// unregisters its listeners (cleanup), and runs onExit when it was running.
class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    virtual bool init();

    // Geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    /// Anchor in normalised content coordinates (0,0 lower-left .. 1,1 upper-right).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    /// When true the anchor point is ignored for positioning (the node's lower-left sits at its position).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    /// True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    /// Own opacity 0..255; what is drawn is multiplied by the ancestors' opacity.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }

    /// Bounding box in the parent's space.
    Rect getBoundingBox() const;
    /// Bounding box in world (scene) space, in design points.
    Rect getWorldBoundingBox() const;
    /// Transform from this node's space to its parent's.
    Transform getNodeToParentTransform() const;
    /// Transform from this node's space to world space.
    Transform getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // Hierarchy --------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    /// Removes the child; cleanup stops its actions and listeners (recursively).
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    Node* getParent() const { return parent_; }
    /// Children sorted by local z-order, insertion order breaking ties (the draw order).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// The scene this node belongs to, or nullptr.
    class Scene* getScene() const;

    // Lifecycle hooks --------------------------------------------------------------------
    /// Called when the node enters a running scene (parents before children).
    virtual void onEnter();
    /// Called when the transition into the node's scene has finished (after onEnter).
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition away from the node's scene starts.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves a running scene (children before parents).
    virtual void onExit();
    /// Stops actions, scheduled updates and listeners, recursively.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    /// Calls update(dt) every frame while the node is running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);

    // Actions ----------------------------------------------------------------------------
    /// Runs the action on this node; returns it. The node retains it while it runs.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;

    // Drawing and inspection -------------------------------------------------------------
    /// Draws this node's own content (children are drawn by the renderer's walk).
    virtual void draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity);
    /// Whether children outside this node's bounds are clipped (scroll views).
    virtual bool clipsChildren() const { return false; }
    /// The class name used by tree dumps (the most derived class, without namespace).
    std::string getClassName() const;
    /// Image file the node was made from, as passed by its creator ("" when none).
    virtual std::string getDescriptionImage() const { return {}; }
    /// Text shown by the node ("" when none).
    virtual std::string getDescriptionText() const { return {}; }
    /// False for nodes that do not appear in dumps (engine-internal helpers).
    virtual bool isDumped() const { return true; }

protected:
    template <class T, class... Args>
    friend T* createNode(Args&&... args);

    Node();
    void sortChildrenIfNeeded() const;
    /// The set-up of nodes that fill the screen (scenes, layers): content size = visible size,
    /// anchor at the centre but ignored for positioning.
    void fillVisibleSize();

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    int localZOrder_ = 0;
    unsigned orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;
    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool updateScheduled_ = false;

private:
    /// A copy of the children, retained, so hooks may add or remove children while walking.
    std::vector<RefPtr<Node>> childrenSnapshot() const;
    void detachChild(Node* child, bool cleanup);
};

/// Helper for the create pattern: allocates T, runs init(args...), returns it autoreleased
/// or nullptr (after deleting it) when init fails.
template <class T, class... Args>
T* createNode(Args&&... args) {
    return initNode(new T(), std::forward<Args>(args)...);
}

/// The create pattern for a node the caller constructs itself (one made with what it keeps):
/// runs init(args...) on it, returns it autoreleased or nullptr (after deleting it).
template <class T, class... Args>
T* initNode(T* node, Args&&... args) {
    if (node->init(std::forward<Args>(args)...)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

}  // namespace engine
