#pragma once
// Synthetic touches at design points, delivered through the director's event dispatcher.

#include <functional>
#include <map>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/event/Touch.h"

namespace engine {


/// Drives touches the way fingers would: taps, drags and two-finger pinches, stepping
/// frames with Director::mainLoop between moves. Used by tests and by the script runner.
class TouchInjector {
public:
    /// Distance between the two fingers at the start of a pinch, in design points.
    static constexpr float kPinchStartSpan = 200.0f;
    /// Frames a pinch takes from start to end.
    static constexpr int kPinchFrames = 10;

    /// `runFrame` runs one frame between the moves of a drag or a pinch: the director's
    /// mainLoop by default; a test passes its own to check every frame a gesture runs.
    explicit TouchInjector(std::function<void()> runFrame = {});
    TouchInjector(const TouchInjector&) = delete;
    TouchInjector& operator=(const TouchInjector&) = delete;
    /// Touches still down are cancelled.
    ~TouchInjector();

    /// Touch began at the point (a touch with this id already down is cancelled first).
    void down(int id, const Vec2& point);
    /// Touch moved; ignored when the id is not down.
    void move(int id, const Vec2& point);
    /// Touch ended at the point; ignored when the id is not down.
    void up(int id, const Vec2& point);
    /// Touch cancelled; ignored when the id is not down.
    void cancel(int id);

    /// Began and ended at the point, within one frame.
    void tap(const Vec2& point);
    /// Began at `from`, moved in one step per frame for the given time, ended at `to`.
    void drag(const Vec2& from, const Vec2& to, float seconds = 0.25f);
    /// Two fingers around the centre spreading (scale > 1) or closing (scale < 1) until
    /// their distance has been multiplied by the scale.
    void pinch(const Vec2& center, float scale);

    bool isDown(int id) const { return touches_.count(id) != 0; }

private:
    void runFrame();

    std::function<void()> runFrame_;
    std::map<int, RefPtr<Touch>> touches_;
};

}  // namespace engine
