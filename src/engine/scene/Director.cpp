/*
 * Keeps the stack of scenes and runs the game frame by frame. pushScene, replaceScene and popScene
 * change the stack at once but only note the scene to show in nextScene_; setNextScene makes the
 * switch at one point of mainLoop, so a callback can ask for another scene while its own is still
 * running. After that mainLoop moves the clock, the scheduler, the actions and a running
 * transition, and draws if something may have changed. end sets a flag, on which the next mainLoop
 * purges the scenes. The size functions map points between the frame and the design.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Texture2D.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"

namespace engine {

namespace {
Director* instance = nullptr;

// Null for no scene and for an ordinary one, so callers need to test only the result.
TransitionFade* asTransition(Scene* scene) {
    return scene && scene->isTransition() ? dynamic_cast<TransitionFade*>(scene) : nullptr;
}
}  // namespace

Director* Director::getInstance() {
    if (!instance) {
        instance = new Director();
    }
    return instance;
}

// Creates nothing, unlike getInstance, so code running during teardown can ask without bringing a
// new director to life.
Director* Director::getInstanceIfExists() {
    return instance;
}

void Director::resetInstance() {
    if (instance) {
        // Scenes are ended while the old services still exist, so their nodes unregister
        // cleanly; anything released afterwards finds no director and has nothing to undo.
        instance->purgeScenes();
        Director* old = instance;
        instance = nullptr;
        delete old;
    }
    instance = new Director();
    AutoreleasePool::getInstance().clear();
}

Director::Director()
    : eventDispatcher_(std::make_unique<EventDispatcher>()),
      actionManager_(std::make_unique<ActionManager>()),
      scheduler_(std::make_unique<Scheduler>()) {}

Director::~Director() {
    // After resetInstance this finds no scenes left and does nothing.
    purgeScenes();
    actionManager_->clear();
    eventDispatcher_->removeAllEventListeners();
}

// Scene stack ----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!stack_.empty()) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        log("Director::pushScene: null scene ignored");
        return;
    }
    // The covered scene stays on the stack, and so alive; it is exited but not cleaned up, ready
    // to be entered again after a pop.
    sendCleanupToScene_ = false;
    stack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene ignored");
        return;
    }
    // This and runWithScene hand over to each other for opposite states of the stack, so the calls
    // cannot go round in a loop.
    if (stack_.empty()) {
        runWithScene(scene);
        return;
    }
    sendCleanupToScene_ = true;
    // Only the top changes: [A, B] replaced with C becomes [A, C]. If B is running, runningScene_
    // keeps it alive until setNextScene has exited it.
    stack_.back() = scene;
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty()) {
        return;
    }
    stack_.pop_back();
    // Popping the last scene ends the director; the scene still runs until the next mainLoop
    // purges it.
    if (stack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = stack_.back();
}

Scene* Director::getTopScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

// During a fade the stack holds the transition and not the scene coming in, so that scene is
// looked for inside it.
bool Director::holdsScene(const Scene* scene) const {
    return scene && std::any_of(stack_.begin(), stack_.end(), [scene](const RefPtr<Scene>& entry) {
               const TransitionFade* transition = asTransition(entry.get());
               return entry.get() == scene || (transition && transition->getInScene() == scene);
           });
}

bool Director::isInTransition() const {
    return runningScene_ && runningScene_->isTransition();
}

void Director::end() {
    ended_ = true;
}

// Fading from A to B with transition T takes two passes. When T enters, A is handed to it without
// being exited. When T has finished, B comes as the next scene: T is exited and cleaned up, and B
// is not entered a second time.
void Director::setNextScene() {
    // Taken out before any scene is called, so a scene requested during the calls below stays
    // pending for a later frame.
    RefPtr<Scene> next = std::move(nextScene_);
    // A counted reference, since the stack may already have dropped this scene and it must outlive
    // its exit and cleanup.
    RefPtr<Scene> previous = runningScene_;
    TransitionFade* leaving = asTransition(previous.get());
    TransitionFade* entering = asTransition(next.get());

    // A transition's incoming scene was entered when the transition started.
    bool nextAlreadyEntered = leaving && leaving->isFinished() && leaving->getInScene() == next.get();
    if (leaving) {
        // Cut short or finished, the transition gives its place on the stack to its scene.
        replaceInStack(leaving, leaving->getInScene());
    }

    if (entering && previous && !leaving) {
        // The outgoing scene stays on screen and is exited by the transition when it ends.
        entering->setOutScene(previous.get(), sendCleanupToScene_);
    } else if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        // A transition is cleaned up even after a push, as its place on the stack has gone to its
        // incoming scene.
        if (sendCleanupToScene_ || leaving) {
            previous->cleanup();
        }
    }

    runningScene_ = next;
    if (next && !nextAlreadyEntered) {
        next->onEnter();
        // A transition gets only onEnter here, because its fade is just beginning.
        if (!entering) {
            next->onEnterTransitionDidFinish();
        }
    }
    // Events are off while a transition runs and on again once an ordinary scene takes over.
    eventDispatcher_->setEnabled(!isInTransition());
}

void Director::replaceInStack(Scene* from, Scene* to) {
    // Looks beyond the top, because a scene may have been pushed over a transition: with T leading
    // to B, [T, C] becomes [B, C].
    for (RefPtr<Scene>& entry : stack_) {
        if (entry.get() == from) {
            entry = to;
        }
    }
}

void Director::finishTransition(TransitionFade* transition) {
    Scene* in = transition->getInScene();
    replaceInStack(transition, in);
    // A scene requested in the meantime takes precedence over the transition's own. The switch
    // itself is left to setNextScene.
    if (!nextScene_ && runningScene_.get() == transition) {
        nextScene_ = in;
    }
}

void Director::purgeScenes() {
    RefPtr<Scene> running = std::move(runningScene_);
    if (running && running->isRunning()) {
        running->onExitTransitionDidStart();
        running->onExit();
    }
    if (running) {
        running->cleanup();
    }
    // These scenes are not running, so they get cleanup without the exit calls; the running one
    // has had its cleanup above.
    for (const RefPtr<Scene>& scene : stack_) {
        if (scene.get() != running.get()) {
            scene->cleanup();
        }
    }
    stack_.clear();
    nextScene_.reset();
    setNotificationNode(nullptr);
}

// Frame loop -----------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    if (ended_) {
        // True only until the purge has emptied both, so later frames after the end return at
        // once.
        if (runningScene_ || !stack_.empty()) {
            purgeScenes();
            AutoreleasePool::getInstance().clear();
        }
        return;
    }
    // Asked before the work below uses up the signs: running the queued functions empties their
    // queue, and setNextScene empties nextScene_.
    const bool changing = frameMayChange();
    scheduler_->runFunctionsFromOtherThreads();
    if (nextScene_) {
        setNextScene();
        // What only the texture cache still holds belonged to scenes that are gone.
        TextureCache::getInstance()->removeUnusedTextures();
    }
    totalTime_ += dt;
    ++totalFrames_;
    // The clock moves before the scheduler and the actions, so their callbacks see this frame's
    // time.
    Clock::advance(dt);
    scheduler_->update(dt);
    actionManager_->update(dt);
    if (TransitionFade* transition = asTransition(runningScene_.get())) {
        // Holds the transition through its own update, even if finishTransition takes it off the
        // stack meanwhile.
        RefPtr<Scene> keepAlive(transition);
        transition->update(dt);
    }
    // What the frame itself set going (an action begun by a reply or a touch) is drawn too.
    if (renderContext_ && (changing || frameMayChange())) {
        drawScene();
    }
    // Without a render context nothing is on screen to keep up to date: the frame is over.
    settleChanges();
    AutoreleasePool::getInstance().clear();
}

bool Director::frameMayChange() const {
    // Dispatches are compared with the count at the last settled frame: 7 then and 8 now means an
    // event came in since. Update targets, running actions and transitions keep frames being drawn
    // for as long as they last.
    return redrawRequested_ || nextScene_ || eventDispatcher_->getDispatchCount() != dispatchesDrawn_ ||
           scheduler_->pendingFunctions() > 0 || scheduler_->hasUpdateTargets() ||
           actionManager_->getNumberOfRunningActions() > 0 || isInTransition();
}

void Director::settleChanges() {
    redrawRequested_ = false;
    dispatchesDrawn_ = eventDispatcher_->getDispatchCount();
}

void Director::drawScene() {
    if (!renderContext_) {
        return;
    }
    settleChanges();
    ++drawnFrames_;
    renderContext_->beginFrame();
    if (runningScene_) {
        renderContext_->drawTree(runningScene_.get());
    }
    // Drawn after the scene and so on top of it, whichever scene is running.
    if (notificationNode_) {
        renderContext_->drawTree(notificationNode_.get());
    }
    renderContext_->endFrame();
}

// The node belongs to no scene, so the director sends it the enter and exit calls itself. Null
// just removes the current one; setting the same node again does nothing, so it is not entered
// twice.
void Director::setNotificationNode(Node* node) {
    if (notificationNode_.get() == node) {
        return;
    }
    RefPtr<Node> old = std::move(notificationNode_);
    if (old) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
    notificationNode_ = node;
    redrawRequested_ = true;
    if (node) {
        node->onEnter();
        node->onEnterTransitionDidFinish();
    }
}

// Design resolution ----------------------------------------------------------------------

void Director::setDesignResolutionSize(float width, float height) {
    // Sizes that are not positive are ignored, because getFrameScale divides by these.
    if (width > 0 && height > 0) {
        designSize_ = Size(width, height);
    }
}

void Director::setFrameSize(float width, float height) {
    // A zero here would make the scale zero, by which convertFrameToDesign divides.
    if (width > 0 && height > 0) {
        frameSize_ = Size(width, height);
    }
}

// The smaller ratio lets the whole design fit: a 640 x 1136 design in a 1280 x 1704 frame has
// ratios 2 and 1.5, so the scale is 1.5. The design is then 960 wide, and getFrameOffset leaves
// 160 on each side.
float Director::getFrameScale() const {
    return std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
}

Vec2 Director::getFrameOffset() const {
    float scale = getFrameScale();
    return Vec2((frameSize_.width - designSize_.width * scale) * 0.5f,
                (frameSize_.height - designSize_.height * scale) * 0.5f);
}

// Frame pixels count down from the top and design points up from the bottom, so y is flipped. With
// the scale 1.5 and offset (160, 0), pixel (160, 0) becomes (0, 1136), the design's top-left
// corner. Pixels in the bars give points outside the design.
Vec2 Director::convertFrameToDesign(const Vec2& framePixel) const {
    float scale = getFrameScale();
    Vec2 offset = getFrameOffset();
    return Vec2((framePixel.x - offset.x) / scale, designSize_.height - (framePixel.y - offset.y) / scale);
}

// The inverse of convertFrameToDesign: with the same numbers, (0, 0) becomes pixel (160, 1704).
Vec2 Director::convertDesignToFrame(const Vec2& designPoint) const {
    float scale = getFrameScale();
    Vec2 offset = getFrameOffset();
    return Vec2(designPoint.x * scale + offset.x, (designSize_.height - designPoint.y) * scale + offset.y);
}

}  // namespace engine
