/*
 * Implements the scene tree: geometry, ownership of children, and the enter, exit and cleanup
 * walks. A parent holds one reference to each child, taken in addChild and given back in
 * detachChild or the destructor. The walks run over a snapshot that holds its own references,
 * because hooks may change the child list on the way. Sorting is lazy: changes mark the list dirty
 * and the next getChildren sorts it. Actions, updates and listeners are kept by the director's
 * services with the node as target, so cleanup and the destructor have to withdraw them.
 */
#include "engine/scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Insertion order across all nodes; breaks ties between children of equal z-order.
unsigned nextOrderOfArrival = 1;
}  // namespace

Node* Node::create() {
    return createNode<Node>();
}

Node::Node() = default;

Node::~Node() {
    // A node that dies without having been cleaned up (never added, say) must not leave
    // dangling entries behind in the engine's services.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->forgetTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
        if (updateScheduled_) {
            director->getScheduler()->unscheduleUpdate(this);
        }
    }
    // A child may live on through other references, so its parent pointer is cleared before the
    // release.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::init() {
    return true;
}

// Geometry -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    position_ = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
}

void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned opacity = opacity_;
    // Starts with the node's own opacity and multiplies in each ancestor's: 128 under a parent of
    // 128 gives 64. The division rounds down at every level.
    for (const Node* node = parent_; node; node = node->parent_) {
        opacity = opacity * node->opacity_ / 255;
    }
    return static_cast<uint8_t>(opacity);
}

Transform Node::getNodeToParentTransform() const {
    // Scaling is about the anchor point. When the anchor is ignored for positioning, the
    // unscaled lower-left corner sits at the position; otherwise the anchor does.
    Vec2 anchorInPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // For size 100x40, anchor (0.5, 0.5), scale 2 and position (10, 10), an ignored anchor gives
    // the origin (60, 30) and an offset of (-40, -10). With the anchor in use the origin is (10,
    // 10) and the offset is (-90, -30).
    Vec2 origin = ignoreAnchor_ ? position_ + anchorInPoints : position_;
    return Transform{scaleX_, scaleY_, origin.x - anchorInPoints.x * scaleX_, origin.y - anchorInPoints.y * scaleY_};
}

Transform Node::getNodeToWorldTransform() const {
    Transform transform = getNodeToParentTransform();
    for (const Node* node = parent_; node; node = node->parent_) {
        // Goes from the node outwards, so the node's own transform is applied first and the root's
        // last.
        transform = transform.then(node->getNodeToParentTransform());
    }
    return transform;
}

namespace {
// Maps two opposite corners and sorts their coordinates, so a negative scale still gives a
// rectangle with a positive size.
Rect transformedRect(const Transform& transform, const Size& size) {
    Vec2 a = transform.apply(Vec2());
    Vec2 b = transform.apply(Vec2(size.width, size.height));
    float minX = std::min(a.x, b.x);
    float minY = std::min(a.y, b.y);
    return Rect(minX, minY, std::max(a.x, b.x) - minX, std::max(a.y, b.y) - minY);
}
}  // namespace

Rect Node::getBoundingBox() const {
    return transformedRect(getNodeToParentTransform(), contentSize_);
}

Rect Node::getWorldBoundingBox() const {
    return transformedRect(getNodeToWorldTransform(), contentSize_);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Hierarchy ------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has; a null child is passed on so that the last overload
    // logs it.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    // A child must be removed from its old parent first. Otherwise it would stand in two lists
    // while its parent pointer names just one of them.
    if (child->parent_ || child == this) {
        log("Node::addChild: {} already has a parent; ignored", child->getClassName());
        return;
    }
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    // Stamped anew on every add, so a child that is removed and added again goes behind its
    // siblings of equal z-order.
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    childrenDirty_ = true;
    // A running parent enters the child at once, after the links are set, so the hook can already
    // reach its parent. While a transition is still going on, the second call is left to the
    // parent's onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) {
        child->setName(name);
    }
    addChild(child, localZOrder, child ? child->tag_ : -1);
}

void Node::removeChild(Node* child, bool cleanup) {
    // The parent check makes a second removal, or one through the wrong node, do nothing.
    if (!child || child->parent_ != this) {
        return;
    }
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The exit hooks may drop other references to the child, so this one keeps it alive until the
    // function returns.
    RefPtr<Node> keepAlive(child);
    // The hooks run while parent_ is still set, so they can look up the parent or the scene.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions, update registration and listeners, which suits
    // a node that will be added again.
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may already have moved the child elsewhere.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) {
        return;
    }
    // The position was looked up after the hooks because they may change children_, which would
    // make an earlier iterator invalid.
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // A child that an earlier hook has already moved away fails the parent check in removeChild
    // and is skipped.
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        // This may drop the last reference, so the node must not be used afterwards unless the
        // caller holds one.
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Removes the first match in sorted order; a missing tag gives null, which removeChild
    // ignores.
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) {
        return;
    }
    // Children with (z-order, arrival) of (0, 5), (-1, 9) and (0, 2) end up as (-1, 9), (0, 2),
    // (0, 5).
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) {
            return a->localZOrder_ < b->localZOrder_;
        }
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenDirty_ = false;
}

// The result is the live list. Adding or removing children while looping over it invalidates the
// loop; use childrenSnapshot when callbacks may do that.
const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    const std::vector<Node*>& children = getChildren();
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    localZOrder_ = z;
    if (parent_) {
        // The list is only marked here, so many changes in a row cost one sort at the next
        // getChildren.
        parent_->childrenDirty_ = true;
    }
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    // Gives null when the topmost node is not a Scene, as in a subtree that has not been attached.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// Lifecycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Marked running first: a child added by a hook during the walk is entered by addChild
    // and must not be entered twice.
    running_ = true;
    // Reset on every entry, so children added during the transition wait for its end along with
    // the others.
    transitionFinished_ = false;
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        // Checked again for each child, because a sibling's hook may have removed it, or it may
        // have been entered already.
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this && child->running_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this && child->running_) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    // Cleared before the walk, so a child added by an exit hook is not entered under a node that
    // is leaving.
    running_ = false;
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// Withdraws the whole subtree from the services but leaves the tree itself as it is. It works on
// nodes that are not running too.
void Node::cleanup() {
    stopAllActions();
    unscheduleUpdate();
    // Nodes may be cleaned up when there is no director, and this lookup can return null instead.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (const RefPtr<Node>& child : childrenSnapshot()) {
        child->cleanup();
    }
}

void Node::scheduleUpdate() {
    // The flag keeps a second call from registering twice and tells the destructor whether there
    // is anything to withdraw.
    if (!updateScheduled_) {
        updateScheduled_ = true;
        Director::getInstance()->getScheduler()->scheduleUpdate(this);
    }
}

void Node::unscheduleUpdate() {
    if (updateScheduled_) {
        updateScheduled_ = false;
        if (Director* director = Director::getInstanceIfExists()) {
            director->getScheduler()->unscheduleUpdate(this);
        }
    }
}

void Node::update(float dt) {
    (void)dt;
}

// Actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        return nullptr;
    }
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAction(Action* action) {
    // An action that runs on another node is left alone.
    if (action && action->getTarget() == this) {
        Director::getInstance()->getActionManager()->removeAction(action);
    }
}

void Node::stopAllActions() {
    if (Director* director = Director::getInstanceIfExists()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
    }
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// Drawing and inspection -----------------------------------------------------------------

void Node::draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) {
    (void)context;
    (void)worldTransform;
    (void)opacity;
}

std::string Node::getClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the pointer frees it with std::free instead of
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    // Cuts off the namespaces: "engine::Label" becomes "Label". If demangling fails, the mangled
    // name is used.
    size_t separator = name.rfind("::");
    return separator == std::string::npos ? name : name.substr(separator + 2);
}

// With the anchor ignored, the position is the lower-left corner, while scaling still works about
// the centre. The size is read once and does not follow later changes of the visible size.
void Node::fillVisibleSize() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getVisibleSize());
}

}  // namespace engine
