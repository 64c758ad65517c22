/*
 * Runs a timed two-part fade between scenes while standing in as a scene itself. The outgoing
 * scene has to be set before onEnter, which notifies it and enters the incoming one. Each update
 * adds to elapsed_, and draw works out from that value alone which scene to show and how opaque
 * the colour over it is. When the time is up, update sets finished_ and calls the director; onExit
 * later reads that flag to tell a completed fade from an interrupted one.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
// Time is counted exactly: the transition ends on the frame where its duration has elapsed.
constexpr double kTimeTolerance = 1e-4;
}  // namespace

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (transition->initWithDuration(duration, scene, color)) {
        transition->autorelease();
        return transition;
    }
    delete transition;
    return nullptr;
}

TransitionFade::TransitionFade() = default;
TransitionFade::~TransitionFade() = default;

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!scene || !Scene::init()) {
        return false;
    }
    // A negative duration becomes 0, so the first update already ends the transition.
    duration_ = std::max(0.0f, duration);
    inScene_ = scene;
    color_ = color;
    return true;
}

void TransitionFade::setOutScene(Scene* scene, bool cleanupWhenDone) {
    outScene_ = scene;
    cleanupOut_ = cleanupWhenDone;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    if (outScene_) {
        outScene_->onExitTransitionDidStart();
    }
    // A scene that is already running must not be entered a second time.
    if (inScene_ && !inScene_->isRunning()) {
        inScene_->onEnter();
    }
}

void TransitionFade::onExit() {
    Scene::onExit();
    if (outScene_) {
        if (outScene_->isRunning()) {
            outScene_->onExit();
        }
        if (cleanupOut_) {
            outScene_->cleanup();
        }
    }
    if (!inScene_) {
        return;
    }
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Cut short by another scene change: the incoming scene never became the running one.
        inScene_->onExit();
    }
}

void TransitionFade::cleanup() {
    Scene::cleanup();
    outScene_.reset();
    inScene_.reset();
}

void TransitionFade::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTimeTolerance) {
        // Set before the director is called, because onExit reads the flag to choose how the
        // incoming scene is treated.
        finished_ = true;
        Director::getInstance()->finishTransition(this);
    }
}

void TransitionFade::draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) {
    (void)worldTransform;
    (void)opacity;
    double half = duration_ * 0.5;
    bool firstHalf = outScene_ && elapsed_ < half;
    double cover = 1.0;
    // With a duration of 1.0, elapsed 0.25 gives cover 0.5 over the outgoing scene, and 0.75 gives
    // 0.5 over the incoming one; both end as alpha 128. A zero duration skips the division and
    // keeps the full colour.
    if (half > 0.0) {
        cover = firstHalf ? elapsed_ / half : 1.0 - (elapsed_ - half) / half;
    }
    // A last frame beyond the duration would go below 0, and the early frames without an outgoing
    // scene would go above 1.
    cover = std::clamp(cover, 0.0, 1.0);
    Scene* shown = firstHalf ? outScene_.get() : inScene_.get();
    if (shown) {
        context.drawTree(shown);
    }
    const Size& size = getContentSize();
    context.fillRect(Rect(0, 0, size.width, size.height),
                     Color4B{color_.r, color_.g, color_.b, static_cast<uint8_t>(cover * 255.0 + 0.5)});
}

}  // namespace engine
