#include "engine/core/Ref.h"

#include "engine/core/AutoreleasePool.h"

namespace engine {

Ref::Ref() = default;

// Destroying alive_ expires every WeakRef handed out for this object.
Ref::~Ref() = default;

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

std::weak_ptr<void> Ref::aliveToken() const {
    if (!alive_) {
        alive_ = std::make_shared<char>(0);
    }
    return alive_;
}

}  // namespace engine
