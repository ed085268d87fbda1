#pragma once
// Cancellation: a source that can be cancelled by hand, and tokens that waits check once per frame. A token
// can also follow an object's life (cancelled once the object is destroyed).
#include "engine/core/Object.h"

#include <atomic>
#include <memory>
#include <stdexcept>

namespace Engine {

class OperationCanceledException : public std::runtime_error {
public:
    OperationCanceledException() : std::runtime_error("The operation was canceled.") {}
};

class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("The operation has timed out.") {}
};

class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const {
        if (flag_ && flag_->load()) return true;
        if (followsObject_) {
            auto t = object_.lock();
            return !t || t->object == nullptr;
        }
        return false;
    }
    bool CanBeCanceled() const { return flag_ != nullptr || followsObject_; }
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledException();
    }
    // Cancelled once the object is destroyed.
    static CancellationToken OnDestroy(const Object& object) {
        CancellationToken t;
        t.object_ = object.Token();
        t.followsObject_ = true;
        return t;
    }

private:
    friend class CancellationTokenSource;
    std::shared_ptr<std::atomic<bool>> flag_;
    std::weak_ptr<LifeToken> object_;
    bool followsObject_ = false;
};

class CancellationTokenSource {
public:
    CancellationTokenSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() { flag_->store(true); }
    bool IsCancellationRequested() const { return flag_->load(); }
    CancellationToken Token() const {
        CancellationToken t;
        t.flag_ = flag_;
        return t;
    }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

} // namespace Engine
