#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

/// One finger (or the mouse). Locations are design points, origin bottom-left.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getDelta() const { return location_ - previous_; }
    /// Moves the touch (the previous location becomes the current one).
    void moveTo(const Vec2& location);

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, start_, previous_;
};

}  // namespace engine
