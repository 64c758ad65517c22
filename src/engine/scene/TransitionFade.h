#pragma once

#include "engine/scene/Scene.h"

namespace engine {

/// A scene that fades the outgoing scene to a colour over the first half of the duration,
/// then the incoming scene in from it over the second half, and then hands over to the
/// incoming scene. The incoming scene gets onEnter when the transition starts and
/// onEnterTransitionDidFinish when it ends; the outgoing one gets onExit at the end.
class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::BLACK);
    ~TransitionFade() override;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    bool isTransition() const override { return true; }
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    /// True once the duration has run out (the director then hands over to the incoming scene).
    bool isFinished() const { return finished_; }
    /// Set by the director when the transition starts: the scene being left, and whether it
    /// is cleaned up (replaced or popped) or kept (pushed over) when the transition ends.
    void setOutScene(Scene* scene, bool cleanupWhenDone);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) override;

private:
    TransitionFade();

    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    Color3B color_;
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    bool cleanupOut_ = false;
    bool finished_ = false;
};

}  // namespace engine
