#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// Holds the references handed over by Ref::autorelease() and releases them when drained.
/// The director drains it at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    /// Releases every object added so far; objects autoreleased while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
};

}  // namespace engine
