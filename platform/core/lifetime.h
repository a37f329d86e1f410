#pragma once
// Weak references to scene objects and components.
//
// Memory of a destroyed object is kept until the end of the frame so that walks stay safe, but
// its life token dies at once: a WeakRef or a Lifetime taken earlier reads as empty from the
// moment of destruction. Hold one of these, not a raw pointer, across frames when the target may
// be destroyed first.
#include <memory>

namespace cv {

using Lifetime = std::weak_ptr<const void>;

class LifeToken {
public:
    LifeToken() : token_(std::make_shared<int>(0)) {}
    Lifetime watch() const { return token_; }
    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<const void> token_;
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target, Lifetime life) : target_(target), life_(std::move(life)) {}

    T* get() const { return life_.expired() ? nullptr : target_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    void reset() {
        target_ = nullptr;
        life_.reset();
    }

private:
    T* target_ = nullptr;
    Lifetime life_;
};

}  // namespace cv
