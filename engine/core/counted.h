// Intrusive reference counting with a per-frame release pool.
//
// Objects are made by a static `create` that returns null when initialisation fails; a created
// object starts with one reference owned by the release pool, which drops it at the end of the
// frame. Whoever keeps an object across frames calls retain() (or holds a Retained<T>) and
// release() when done. Weak<T> observes an object without keeping it alive.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Counted {
  public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted();

    void retain() { ++refs_; }
    void release();          // deletes the object when the count reaches zero
    Counted* autorelease();  // hands one reference to the current release pool
    int referenceCount() const { return refs_; }

    // Token shared with Weak<T> observers; flips to false when the object is destroyed.
    const std::shared_ptr<bool>& aliveToken();

  private:
    int refs_ = 1;
    std::shared_ptr<bool> alive_;
};

// Holds the references handed over by autorelease() until drain(), once per frame.
class ReleasePool {
  public:
    static ReleasePool& current();
    void add(Counted* object) { pending_.push_back(object); }
    void drain();  // releases every pending reference (objects released during drain are handled)
    size_t pendingCount() const { return pending_.size(); }

  private:
    std::vector<Counted*> pending_;
};

// Allocates T, runs its bool init(args...) and autoreleases it; null (and no leak) on failure.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (!object->init(std::forward<Args>(args)...)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

// Strong holder: retains on assignment, releases on reset or destruction.
template <class T>
class Retained {
  public:
    Retained() = default;
    // Implicit on purpose: a raw pointer converts to a holder.
    Retained(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Retained(const Retained& o) : Retained(o.p_) {}
    Retained(Retained&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Retained& operator=(Retained o) {
        std::swap(p_, o.p_);
        return *this;
    }
    ~Retained() {
        if (p_) p_->release();
    }
    void reset() { Retained().swap(*this); }
    void swap(Retained& o) noexcept { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// Non-owning observer: get() returns null once the object has been destroyed.
template <class T>
class Weak {
  public:
    Weak() = default;
    // Implicit on purpose, like Retained.
    Weak(T* p) : p_(p) {
        if (p) token_ = p->aliveToken();
    }
    T* get() const { return (token_ && *token_) ? p_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        p_ = nullptr;
        token_.reset();
    }

  private:
    T* p_ = nullptr;
    std::shared_ptr<bool> token_;
};

}  // namespace engine
