/*
 * Changes nodes over time: an action is given its target, fed frame times until it reports that it
 * is done, and then stopped. The base advance() turns elapsed time into a fraction from 0 to 1 and
 * hands it to apply(), which sets position, scale, opacity or picture. Sequence and Repeat replace
 * advance() to run inner actions and carry the time one leaves over into the next; RepeatForever
 * does the same in step(). An inner step may stop the whole action, which clears target_, so these
 * containers test target_ after each inner advance.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
// Frames are stepped with float time; an action counts as done once it is this close.
constexpr double kTimeTolerance = 1e-4;

template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

// Action ---------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
}

// A null target_ is the sign by which containers recognise an action that is stopped.
void Action::stop() {
    target_ = nullptr;
}

// FiniteTimeAction -----------------------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Resetting the clock lets Repeat and RepeatForever run the same object again.
    elapsed_ = 0.0;
}

void FiniteTimeAction::advance(double dt) {
    elapsed_ += dt;
    // Once done, the fraction is exactly 1, so the end value is reached even if the frame times
    // add up slightly short: 0.99995 s of 1 s applies 1. Testing for a zero duration first avoids
    // dividing by it.
    double t = (duration_ <= 0.0f || isDone()) ? 1.0 : elapsed_ / duration_;
    apply(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

// A zero duration counts as done even before the first advance, so containers ask after advancing;
// otherwise an instant action would never be applied.
bool FiniteTimeAction::isDone() const {
    return elapsed_ >= duration_ - kTimeTolerance;
}

double FiniteTimeAction::getLeftover() const {
    // Time past the end, for the next action to use. Finishing within the tolerance, at 0.99995 s
    // of 1 s, would give a negative rest, which becomes 0.
    return isDone() ? std::max(0.0, elapsed_ - duration_) : 0.0;
}

// Instant and timed actions --------------------------------------------------------------

DelayTime* DelayTime::create(float seconds) {
    auto* action = new DelayTime();
    // A negative time becomes 0, which finishes the action in its first advance().
    action->duration_ = std::max(0.0f, seconds);
    return autoreleased(action);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* action = new CallFunc();
    action->fn_ = std::move(fn);
    return autoreleased(action);
}

void CallFunc::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared at each start, so the function runs once per round when repeated.
    called_ = false;
}

void CallFunc::apply(float t) {
    (void)t;
    if (called_) {
        return;
    }
    // Set before the call, so reaching apply() again from inside the function does not call it
    // twice.
    called_ = true;
    if (fn_) {
        fn_();
    }
}

MoveTo* MoveTo::create(float seconds, const Vec2& position) {
    auto* action = new MoveTo();
    action->duration_ = std::max(0.0f, seconds);
    action->end_ = position;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read at the start and not at creation, so in a sequence the move begins where the earlier
    // steps left the node.
    start_ = target->getPosition();
}

void MoveTo::apply(float t) {
    // Computed from the start each time, so rounding does not pile up; a position set by other
    // code meanwhile is overwritten.
    target_->setPosition(start_ + (end_ - start_) * t);
}

MoveBy* MoveBy::create(float seconds, const Vec2& delta) {
    auto* action = new MoveBy();
    action->duration_ = std::max(0.0f, seconds);
    action->delta_ = delta;
    return autoreleased(action);
}

void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read anew at every start, so repeating a move by 50 twice from 0 ends at 100.
    start_ = target->getPosition();
}

void MoveBy::apply(float t) {
    target_->setPosition(start_ + delta_ * t);
}

ScaleTo* ScaleTo::create(float seconds, float scale) {
    return create(seconds, scale, scale);
}

ScaleTo* ScaleTo::create(float seconds, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->duration_ = std::max(0.0f, seconds);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::apply(float t) {
    // Each axis has its own start: a node scaled 1 by 3 on its way to 2 stands at 1.5 by 2.5
    // halfway.
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

FadeTo* FadeTo::create(float seconds, uint8_t opacity) {
    auto* action = new FadeTo();
    action->duration_ = std::max(0.0f, seconds);
    action->to_ = opacity;
    return autoreleased(action);
}

void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::apply(float t) {
    float opacity = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * t;
    // The clamp keeps the value within what uint8_t holds. Halfway from 255 to 0 gives 127.5,
    // which rounds to 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 255.0f))));
}

FadeIn* FadeIn::create(float seconds) {
    auto* action = new FadeIn();
    action->duration_ = std::max(0.0f, seconds);
    action->to_ = 255;
    return autoreleased(action);
}

FadeOut* FadeOut::create(float seconds) {
    auto* action = new FadeOut();
    action->duration_ = std::max(0.0f, seconds);
    action->to_ = 0;
    return autoreleased(action);
}

RemoveSelf* RemoveSelf::create() {
    return autoreleased(new RemoveSelf());
}

// The removal can stop this action and clear target_, so nothing here may use target_ afterwards.
void RemoveSelf::apply(float t) {
    (void)t;
    // The action manager keeps the node alive until this step returns.
    target_->removeFromParentAndCleanup(true);
}

// Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(std::vector<FiniteTimeAction*> actions) {
    auto* sequence = new Sequence();
    for (FiniteTimeAction* action : actions) {
        // Null entries are left out, so the steps need no null checks later.
        if (action) {
            sequence->actions_.emplace_back(action);
            sequence->duration_ += action->getDuration();
        }
    }
    return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    if (!actions_.empty()) {
        // Later steps start when their turn comes, because they read their start values from the
        // node at that moment.
        actions_.front()->startWithTarget(target);
    }
}

void Sequence::advance(double dt) {
    // The base advance() is not called here, so the clock from which getLeftover() works is kept
    // by hand.
    elapsed_ += dt;
    double remaining = dt;
    // One frame can finish several steps: with steps of 0.1 s and 0.3 s, a frame of 0.25 s ends
    // the first and gives the second 0.15 s.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        action->advance(remaining);
        if (!target_) {
            return;  // stopped from inside the step (the node removed itself, say)
        }
        if (!action->isDone()) {
            return;
        }
        remaining = action->getLeftover();
        action->stop();
        if (++current_ < actions_.size()) {
            actions_[current_]->startWithTarget(target_);
        }
    }
}

bool Sequence::isDone() const {
    // Counts steps, not time, so an instant step at the end still has to run. An empty sequence is
    // done at once.
    return current_ >= actions_.size();
}

void Sequence::stop() {
    // The running step is stopped too, so that it can clean up, as Animate does by restoring the
    // picture. A step without a target is already stopped.
    if (current_ < actions_.size() && actions_[current_]->getTarget()) {
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

// Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    repeat->duration_ = action->getDuration() * static_cast<float>(times);
    return autoreleased(repeat);
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = 0;
    // With zero times the inner action is never started and isDone() is true from the beginning.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::advance(double dt) {
    elapsed_ += dt;
    double remaining = dt;
    while (done_ < times_) {
        inner_->advance(remaining);
        // The target is tested first: after a stop from inside the step, the inner action must not
        // be started again.
        if (!target_ || !inner_->isDone()) {
            return;
        }
        // An action of 0.1 s repeated three times and fed 0.25 s ends two rounds and enters the
        // third with 0.05 s.
        remaining = inner_->getLeftover();
        inner_->stop();
        if (++done_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
}

bool Repeat::isDone() const {
    return done_ >= times_;
}

void Repeat::stop() {
    // After the last round the inner action is already stopped; the test avoids stopping it a
    // second time.
    if (inner_->getTarget()) {
        inner_->stop();
    }
    FiniteTimeAction::stop();
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    return autoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->advance(dt);
    while (target_ && inner_->isDone()) {
        // Must be read before the restart, which sets the inner clock back to 0.
        double remaining = inner_->getLeftover();
        inner_->stop();
        inner_->startWithTarget(target_);
        // An instant action repeats once per frame, not endlessly within one.
        if (inner_->getDuration() <= 0.0f || remaining <= 0.0) {
            return;
        }
        // A long frame runs through several rounds: 0.35 s on an action of 0.1 s completes three
        // and leaves the fourth at 0.05 s.
        inner_->advance(remaining);
    }
}

void RepeatForever::stop() {
    if (inner_->getTarget()) {
        inner_->stop();
    }
    Action::stop();
}

// Frame animation ------------------------------------------------------------------------

Animation* Animation::create(const std::vector<std::string>& frameFiles, float delayPerFrame, int loops) {
    auto* animation = new Animation();
    for (const std::string& file : frameFiles) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        if (!texture) {
            log("Animation: frame {} cannot be loaded; skipped", file);
            continue;
        }
        // Textures and file names grow together, because Animate::apply() uses one index for both.
        animation->frames_.emplace_back(texture);
        animation->frameFiles_.push_back(file);
    }
    animation->delay_ = std::max(0.0f, delayPerFrame);
    animation->loops_ = std::max(1, loops);
    animation->autorelease();
    return animation;
}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        return nullptr;
    }
    auto* animate = new Animate();
    animate->animation_ = animation;
    // Four frames at 0.1 s in two loops last 0.8 s. Without frames the duration is 0 and the
    // action ends in its first advance.
    animate->duration_ = static_cast<float>(animation->getFrames().size()) * animation->getDelayPerUnit() *
                         static_cast<float>(animation->getLoops());
    return autoreleased(animate);
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Matches no frame, so the first apply() sets a picture, and stop() can tell whether one was
    // ever set.
    lastFrame_ = -1;
    // On a node that is not a Sprite the action just lets its time pass.
    auto* sprite = dynamic_cast<Sprite*>(target);
    original_ = sprite ? sprite->getTexture() : nullptr;
    originalFile_ = sprite ? sprite->getFileName() : std::string();
}

void Animate::apply(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) {
        return;
    }
    int total = static_cast<int>(frames.size()) * animation_->getLoops();
    // Without a delay there is no time to spread the frames over, so the last one shows right
    // away.
    int unit = total - 1;
    if (animation_->getDelayPerUnit() > 0.0f) {
        // A small margin so a frame shows on the frame its time comes, despite rounding.
        double units = static_cast<double>(t) * duration_ / animation_->getDelayPerUnit() + 1e-3;
        // At t = 1 the count reaches the total, and the minimum holds it on the last frame: four
        // frames in two loops give 8.001, cut to 7, which is frame 3.
        unit = std::min(total - 1, static_cast<int>(std::floor(units)));
    }
    int frame = unit % static_cast<int>(frames.size());
    if (frame != lastFrame_) {
        lastFrame_ = frame;
        // The sprite names the frame it shows, as dumps tell which picture is up.
        sprite->setTexture(frames[static_cast<size_t>(frame)].get(), animation_->getFrameFiles()[static_cast<size_t>(frame)]);
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (sprite && animation_->getRestoreOriginalFrame() && lastFrame_ >= 0) {
        // Restoring by file keeps the sprite's file name as its creator gave it.
        if (originalFile_.empty() || !sprite->setTexture(originalFile_)) {
            // Used when the sprite had no file name or the file cannot be set again.
            sprite->setTexture(original_.get());
        }
    }
    // Comes last because it clears target_, which the restoring above needs.
    FiniteTimeAction::stop();
}

}  // namespace engine
