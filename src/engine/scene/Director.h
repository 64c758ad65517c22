#pragma once
// The director: scene stack, frame loop, design resolution and the shared engine services.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Scene;
class Node;
class EventDispatcher;
class ActionManager;
class Scheduler;
class RenderContext;
class TransitionFade;

/// Scene changes requested during a frame (push, pop, replace) change the stack at once but
/// take effect on screen at the start of the next frame: the running scene only changes
/// between frames, so a scene may replace itself from inside its own touch or action callback.
class Director {
public:
    static Director* getInstance();
    /// The director if one exists, without creating one (for destructors).
    static Director* getInstanceIfExists();
    /// Ends every scene and replaces the director with a fresh one (tests, start-up).
    static void resetInstance();

    // Scene stack ------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    /// Pops the top scene; popping the last one ends the application.
    void popScene();
    Scene* getRunningScene() const { return runningScene_.get(); }
    /// The scene that becomes the running one at the next frame (or the running one).
    Scene* getTopScene() const;
    size_t getSceneCount() const { return stack_.size(); }
    /// True while the stack holds the scene, itself or as the scene a transition brings in:
    /// from its push until it is popped or replaced, whether or not it has entered yet.
    bool holdsScene(const Scene* scene) const;
    /// True while a transition scene is running; touches are not delivered then.
    bool isInTransition() const;

    /// Ends the application: the frame loop stops and isEnded() turns true.
    void end();
    bool isEnded() const { return ended_; }

    // Frame loop -------------------------------------------------------------------------
    /// One frame of dt seconds: main-thread queue, pending scene change, the clock's virtual
    /// time (when in use), scheduler and actions, drawing when a render context is set and
    /// the frame may differ from the last one drawn, autorelease pool drain.
    void mainLoop(float dt);
    /// Whether the next frame may show something the last frame does not: an event was
    /// dispatched since, work came from another thread, a scene is changing, an action runs or a
    /// node is updated every frame, or a redraw was asked for. While none of these happens
    /// the tree stays as it is and frames draw nothing.
    bool frameMayChange() const;
    /// Asks for the next frame to be drawn (the window was exposed or resized).
    void requestRedraw() { redrawRequested_ = true; }
    /// Frames drawn into the render context so far.
    unsigned long getDrawnFrames() const { return drawnFrames_; }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    /// Stops the frame loop (the host does not call mainLoop while stopped).
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_ && !ended_; }
    /// Seconds of game time run so far, and frames run so far.
    double getTotalTime() const { return totalTime_; }
    unsigned long getTotalFrames() const { return totalFrames_; }

    // Design resolution (show-all) ---------------------------------------------------------
    void setDesignResolutionSize(float width, float height);
    const Size& getDesignResolutionSize() const { return designSize_; }
    /// The device frame in pixels (window or offscreen surface).
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    /// Show-all: the whole design area is visible, so the visible size is the design size.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    Size getWinSize() const { return designSize_; }
    /// Pixels per design point and the letterbox offset, from frame to design.
    float getFrameScale() const;
    Vec2 getFrameOffset() const;
    /// Converts a frame pixel position (origin top-left) to a design point (origin bottom-left).
    Vec2 convertFrameToDesign(const Vec2& framePixel) const;
    /// Converts a design point to a frame pixel position (origin top-left).
    Vec2 convertDesignToFrame(const Vec2& designPoint) const;

    // Services ---------------------------------------------------------------------------
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    Scheduler* getScheduler() const { return scheduler_.get(); }
    /// Drawing target used by mainLoop; nullptr means frames are not drawn.
    void setRenderContext(RenderContext* context) { renderContext_ = context; }
    RenderContext* getRenderContext() const { return renderContext_; }
    /// A node drawn above the running scene and offered touches before it (host overlays).
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_.get(); }
    /// Draws the running scene and the notification node into the render context.
    void drawScene();

    ~Director();

private:
    friend class TransitionFade;

    Director();
    void setNextScene();
    /// What was asked to be drawn has been: the events and redraw requests so far are seen.
    void settleChanges();
    /// Called by a transition when its time is up: its incoming scene takes its place.
    void finishTransition(TransitionFade* transition);
    /// Puts `to` in every place of the stack that `from` holds.
    void replaceInStack(Scene* from, Scene* to);
    /// Ends and cleans up every scene and the notification node.
    void purgeScenes();

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool sendCleanupToScene_ = false;
    RefPtr<Node> notificationNode_;
    bool ended_ = false;
    bool animating_ = true;
    float animationInterval_ = 1.0f / 60.0f;
    double totalTime_ = 0.0;
    unsigned long totalFrames_ = 0;
    Size designSize_{640.0f, 1136.0f};
    Size frameSize_{640.0f, 1136.0f};
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<Scheduler> scheduler_;
    RenderContext* renderContext_ = nullptr;
    bool redrawRequested_ = true;
    unsigned long dispatchesDrawn_ = 0;
    unsigned long drawnFrames_ = 0;
};

}  // namespace engine
