#pragma once
// Callback<Args...>: the value behind a work place's notification property. A subscriber reads the current
// callback, adds its handler and writes the result back; it removes the handler the same way. The owner
// invokes the callback; handlers run in the order they were added.
//
//   depletedHandler = Callback<ICleanable*>::Handler(this, [this](ICleanable* p) { Queue(p); });
//   place.SetOnCleanlinessDepleted(place.OnCleanlinessDepleted() + depletedHandler);
//   ...
//   place.SetOnCleanlinessDepleted(place.OnCleanlinessDepleted() - depletedHandler);
//
// The handler list is shared and never changed in place, so copying a callback, invoking it every frame or
// changing the property from inside a handler costs no allocation and no copy of the list; only adding and
// removing build a new list. A handler made on behalf of an object is skipped once that object is destroyed.
#include "engine/core/Object.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Ostrel {

template <class... Args> class Callback {
public:
    // One handler. Subscribers keep it to remove the same handler later (copies compare equal).
    class Handler {
    public:
        Handler() = default;
        explicit Handler(std::function<void(Args...)> fn)
            : fn_(std::make_shared<const std::function<void(Args...)>>(std::move(fn))) {}
        // Not called any more once `owner` is destroyed.
        Handler(const Engine::Object* owner, std::function<void(Args...)> fn) : Handler(std::move(fn)) {
            if (owner) {
                owner_ = owner->Token();
                bound_ = true;
            }
        }

        bool operator==(const Handler& other) const { return fn_ == other.fn_; }
        explicit operator bool() const { return fn_ != nullptr; }

        // False once the owner is gone.
        bool IsLive() const {
            if (!fn_) return false;
            if (!bound_) return true;
            auto token = owner_.lock();
            return token && token->object != nullptr;
        }
        void operator()(Args... args) const { (*fn_)(args...); }

    private:
        std::shared_ptr<const std::function<void(Args...)>> fn_;
        std::weak_ptr<Engine::LifeToken> owner_;
        bool bound_ = false;
    };

    Callback() = default;

    // A copy with the handler appended (an empty handler changes nothing).
    Callback operator+(const Handler& handler) const {
        if (!handler) return *this;
        auto list = std::make_shared<std::vector<Handler>>();
        if (handlers_) {
            list->reserve(handlers_->size() + 1);
            for (const Handler& h : *handlers_)
                if (h.IsLive()) list->push_back(h);
        }
        list->push_back(handler);
        return Callback(std::move(list));
    }
    // A copy without the last occurrence of the handler.
    Callback operator-(const Handler& handler) const {
        if (!handlers_) return *this;
        auto it = std::find(handlers_->rbegin(), handlers_->rend(), handler);
        if (it == handlers_->rend()) return *this;
        auto list = std::make_shared<std::vector<Handler>>(*handlers_);
        list->erase(list->begin() + (std::distance(it, handlers_->rend()) - 1));
        if (list->empty()) return Callback();
        return Callback(std::move(list));
    }
    Callback& operator+=(const Handler& handler) { return *this = *this + handler; }
    Callback& operator-=(const Handler& handler) { return *this = *this - handler; }

    // A callback is set when it holds a handler whose owner is alive.
    bool IsSet() const {
        if (handlers_)
            for (const Handler& h : *handlers_)
                if (h.IsLive()) return true;
        return false;
    }
    explicit operator bool() const { return IsSet(); }

    // Runs every live handler, in order, with the list as it was when the call began.
    void Invoke(Args... args) const {
        if (!handlers_) return;
        std::shared_ptr<const std::vector<Handler>> list = handlers_;
        for (const Handler& h : *list)
            if (h.IsLive()) h(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    explicit Callback(std::shared_ptr<const std::vector<Handler>> list) : handlers_(std::move(list)) {}
    std::shared_ptr<const std::vector<Handler>> handlers_;
};

} // namespace Ostrel
