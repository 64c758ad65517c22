#pragma once
// The home of a process-wide service that any thread may reach: created on first use,
// destroyed on request, both behind one mutex.

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

template <typename T>
class InstanceSlot {
public:
    /// The instance, made by `make` (returning std::unique_ptr<T>) when there is none.
    template <typename Make>
    T* get(Make make) {
        std::lock_guard lock(mutex_);
        if (!instance_) {
            instance_ = make();
        }
        return instance_.get();
    }

    /// Empties the slot, then destroys the instance outside the lock, so that its shutdown
    /// may take its time (joining a worker) without holding up get().
    void destroy() {
        std::unique_ptr<T> instance;
        {
            std::lock_guard lock(mutex_);
            instance = std::move(instance_);
        }
    }

private:
    std::mutex mutex_;
    std::unique_ptr<T> instance_;
};

}  // namespace engine
