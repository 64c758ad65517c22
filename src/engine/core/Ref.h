#pragma once
// Reference counting for engine objects, plus the smart handles built on it.

#include <memory>
#include <utility>

namespace engine {

/// Base of every reference-counted engine object. A new Ref has a count of 1;
/// autorelease() hands that reference to the pool drained at the end of each frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Drops one reference; deletes the object when the count reaches zero.
    void release();
    /// Schedules one release() for the end of the current frame; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    /// A token that expires when this object is destroyed (used by WeakRef).
    std::weak_ptr<void> aliveToken() const;

protected:
    Ref();

private:
    unsigned referenceCount_ = 1;
    mutable std::shared_ptr<void> alive_;
};

/// Owning handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : ptr_(p) { if (ptr_) ptr_->retain(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : RefPtr(o.ptr_) {}
    RefPtr(RefPtr&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept { std::swap(ptr_, o.ptr_); return *this; }
    ~RefPtr() { if (ptr_) ptr_->release(); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(ptr_, o.ptr_); }

private:
    T* ptr_ = nullptr;
};

/// Non-owning handle that answers nullptr once the object has been destroyed.
/// Asynchronous completions hold one of these instead of a raw pointer.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    explicit WeakRef(T* p) : ptr_(p), token_(p ? p->aliveToken() : std::weak_ptr<void>()) {}
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
