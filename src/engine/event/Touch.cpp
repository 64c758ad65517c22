/*
 * A new touch starts with all three locations equal, so its delta is zero until moveTo shifts the
 * current location into previous_.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = location;
    touch->start_ = location;
    touch->previous_ = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    previous_ = location_;
    location_ = location;
}

}  // namespace engine
