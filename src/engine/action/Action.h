#pragma once
// Actions: timed changes run on a node by the action manager every frame.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Node;
class Texture2D;

/// Base of all actions. Time is exact: an action of duration d completes on the first frame
/// at which at least d seconds have elapsed since it started (within 1e-4 s).
class Action : public Ref {
public:
    /// Binds the action to its node and resets it to its start (also used to restart it).
    virtual void startWithTarget(Node* target);
    /// Ends the action early or after completion; the target is forgotten.
    virtual void stop();
    /// Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = -1;
};

/// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    /// Applies the state at t in [0, 1] (instant actions act at t = 1). Delays and
    /// composite actions have no state of their own and leave it empty.
    virtual void apply(float t) { (void)t; }
    void step(float dt) override { advance(dt); }
    /// Advances by dt seconds counted in double precision; composites feed their children
    /// through it so that leftover time is not rounded away.
    virtual void advance(double dt);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    double getElapsed() const { return elapsed_; }
    /// Time run past the end of a finished action (0 while it runs).
    double getLeftover() const;

protected:
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
};

class DelayTime : public FiniteTimeAction {
public:
    static DelayTime* create(float seconds);
};

class CallFunc : public FiniteTimeAction {
public:
    static CallFunc* create(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    void apply(float t) override;

private:
    std::function<void()> fn_;
    bool called_ = false;
};

/// Runs actions one after another; leftover time of one flows into the next in the same frame.
class Sequence : public FiniteTimeAction {
public:
    static Sequence* create(std::vector<FiniteTimeAction*> actions);
    template <class... A>
    static Sequence* create(A*... actions) { return create(std::vector<FiniteTimeAction*>{actions...}); }
    void startWithTarget(Node* target) override;
    void advance(double dt) override;
    bool isDone() const override;
    void stop() override;

private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t current_ = 0;
};

class MoveTo : public FiniteTimeAction {
public:
    static MoveTo* create(float seconds, const Vec2& position);
    void startWithTarget(Node* target) override;
    void apply(float t) override;

private:
    Vec2 start_, end_;
};

class MoveBy : public FiniteTimeAction {
public:
    static MoveBy* create(float seconds, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void apply(float t) override;

private:
    Vec2 start_, delta_;
};

class ScaleTo : public FiniteTimeAction {
public:
    static ScaleTo* create(float seconds, float scale);
    static ScaleTo* create(float seconds, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void apply(float t) override;

private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class FadeTo : public FiniteTimeAction {
public:
    static FadeTo* create(float seconds, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void apply(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float seconds);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float seconds);
};

/// Frames of a sprite animation: image files shown one after another.
class Animation : public Ref {
public:
    /// Files are resolved through the search paths; frames that cannot be loaded are skipped.
    static Animation* create(const std::vector<std::string>& frameFiles, float delayPerFrame, int loops = 1);
    const std::vector<RefPtr<Texture2D>>& getFrames() const { return frames_; }
    const std::vector<std::string>& getFrameFiles() const { return frameFiles_; }
    float getDelayPerUnit() const { return delay_; }
    int getLoops() const { return loops_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

private:
    std::vector<RefPtr<Texture2D>> frames_;
    std::vector<std::string> frameFiles_;
    float delay_ = 0.1f;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

/// Plays an Animation on a Sprite target (duration = frames x delay x loops). When the
/// animation asks for it, the sprite's original picture is restored at the end.
class Animate : public FiniteTimeAction {
public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void apply(float t) override;
    void stop() override;

private:
    RefPtr<Animation> animation_;
    RefPtr<Texture2D> original_;
    std::string originalFile_;
    int lastFrame_ = -1;
};

/// Runs the action the given number of times back to back.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void advance(double dt) override;
    bool isDone() const override;
    void stop() override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;
};

/// Restarts the action each time it completes, until stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    RefPtr<FiniteTimeAction> inner_;
};

/// Removes the target from its parent (with cleanup).
class RemoveSelf : public FiniteTimeAction {
public:
    static RemoveSelf* create();
    void apply(float t) override;
};

}  // namespace engine
